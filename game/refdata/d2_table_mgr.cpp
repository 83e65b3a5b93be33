#include "game/refdata/d2_table_mgr.h"

#include <vector>

#include "game/refdata/white_space.h"

namespace game {
namespace {

// Every piece counts, empty ones too: "a\t\tb" has three.
std::vector<std::string_view> CutAtTabs(std::string_view line) {
  std::vector<std::string_view> pieces;
  while (true) {
    size_t tab = line.find('\t');
    pieces.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return pieces;
    line.remove_prefix(tab + 1);
  }
}

// Walks the lines of a text: pieces between line feeds, empty ones dropped and not numbered.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}
  bool Next(std::string_view& line, int64_t& number) {
    while (!rest_.empty()) {
      size_t feed = rest_.find('\n');
      line = rest_.substr(0, feed);
      rest_.remove_prefix(feed == std::string_view::npos ? rest_.size() : feed + 1);
      if (line.empty()) continue;
      number = ++count_;
      return true;
    }
    return false;
  }

 private:
  std::string_view rest_;
  int64_t count_ = 0;
};

// One trimmed cell per field; fields past the row's last piece get the empty text.
TableRow MakeRow(const std::vector<std::string>& fields,
                 const std::vector<std::string_view>& pieces) {
  TableRow row;
  row.reserve(fields.size());
  for (size_t j = 0; j < fields.size(); ++j) {
    // A later field of the same name overwrites the earlier cell but keeps its place.
    row[fields[j]] = j < pieces.size() ? std::string(WhiteSpace::Trim(pieces[j])) : std::string();
  }
  return row;
}

}  // namespace

TableInfo D2TableMgr::LoadTable(const engine::Asset* tableText, int32_t fieldLine,
                                int32_t contentLine) {
  if (!tableText) return {};
  return LoadTableByText(tableText->name, tableText->text, fieldLine, contentLine);
}

TableInfo D2TableMgr::LoadTableByText(std::string_view tableName, std::string_view tableText,
                                      int32_t fieldLine, int32_t contentLine) {
  TableInfo info;
  std::vector<std::string> fields;
  bool haveFields = false;
  bool haveContent = false;
  engine::LogLimit limit(fmt::format("table {0}", tableName));
  Lines lines(tableText);
  std::string_view line;
  int64_t n = 0;
  while (lines.Next(line, n)) {
    if (WhiteSpace::IsBlank(line)) continue;
    if (n == fieldLine) {
      for (std::string_view piece : CutAtTabs(line)) fields.emplace_back(WhiteSpace::Trim(piece));
      haveFields = true;
      continue;
    }
    if (n < contentLine) continue;
    haveContent = true;
    if (!haveFields) {
      engine::Log::Error(
          fmt::format("ParseTable fieldCnt null(fieldLine: {0}), name: {1}", fieldLine, tableName));
      return info;
    }
    std::vector<std::string_view> pieces = CutAtTabs(line);
    if (pieces.size() == 1 && fields.size() >= 2) {
      engine::Log::Error(fmt::format("这是一个空行,表:{0} , 行:{1}", tableName, n));
      continue;
    }
    std::string key(pieces.front());
    if (info.find(key) != info.end()) {
      engine::Log::Error(fmt::format(
          "ParseTable key already present, row dropped, table: {0}, key: {1}, line: {2}", tableName,
          key, n));
      continue;
    }
    info.emplace(std::move(key), MakeRow(fields, pieces));
  }
  // An empty, headerless or cut-short text would otherwise give a table of no rows silently.
  if (!haveFields) {
    engine::Log::Error(fmt::format(
        "ParseTable: table {0} has no field line (line {1}); it is empty, cut short or not a "
        "table, and no row is read",
        tableName, fieldLine));
  } else if (!haveContent) {
    engine::Log::Error(
        fmt::format("ParseTable: table {0} has field names but no rows (rows start at line {1})",
                    tableName, contentLine));
  }
  return info;
}

}  // namespace game
