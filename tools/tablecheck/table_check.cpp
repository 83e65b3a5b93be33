/*
 * Turns command-line arguments into one table load, a printout of what was read, and a report of
 * what was logged or would be lost. Run drives it: ParseArgs fills the Options, ReadFile fetches
 * the text, the game's own loader parses it under a log capture, and the rows or typed records go
 * to `out`. The captured messages follow on `err`, then the lint warnings, and both decide the
 * exit status. The schema names are spelled out in ParseArgs, PrintSchema and LintSchema, and each
 * record type needs a FieldsOf overload, so a new schema touches all of these.
 */
#include "tools/tablecheck/table_check.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "game/refdata/d2_table_mgr.h"
#include "game/refdata/ref_shop.h"
#include "game/refdata/ref_sign.h"
#include "game/refdata/ref_task.h"
#include "game/refdata/table_lint.h"
#include "game/refdata/value_text.h"

namespace tools {
namespace {

using game::EnumText;
using game::TableInfo;

constexpr std::string_view kUsageLine =
    "usage: tablecheck [--field-line N] [--content-line N] [--schema sign|shop|task] "
    "[--tasks FILE] [--strict] FILE";

struct Options {
  int32_t fieldLine = 2;
  int32_t contentLine = 3;
  // Empty means that rows are printed untyped; the lint may still pick a schema from the file's
  // name.
  std::string schema;
  // Empty means that a task.txt beside the table is used if it exists.
  std::string tasks;
  std::string file;
  bool help = false;
  bool strict = false;
};

// The reason the arguments are wrong, or nothing when they are fine.
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, Options& options) {
  std::vector<std::string> files;
  bool onlyFiles = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // A lone "-" is taken as a file name, and after "--" even names that begin with a dash are.
    if (onlyFiles || arg == "-" || !arg.starts_with("-")) {
      files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      onlyFiles = true;
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      continue;
    }
    if (arg == "--strict") {
      options.strict = true;
      continue;
    }
    std::string value;
    size_t eq = arg.find('=');
    if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
    } else if (arg == "--field-line" || arg == "--content-line" || arg == "--schema" ||
               arg == "--tasks") {
      if (i + 1 == args.size()) return arg + " needs a value";
      // Taken whatever it looks like, so in "--field-line -1" the -1 is the value and not an
      // option.
      value = args[++i];
    }
    if (arg == "--field-line" || arg == "--content-line") {
      std::optional<int32_t> n = game::ValueText::ToInt32(value);
      if (!n) return arg + " needs a whole number, not '" + value + "'";
      (arg == "--field-line" ? options.fieldLine : options.contentLine) = *n;
    } else if (arg == "--schema") {
      if (value != "sign" && value != "shop" && value != "task") {
        return "unknown schema '" + value + "', not sign, shop or task";
      }
      options.schema = value;
    } else if (arg == "--tasks") {
      options.tasks = value;
    } else {
      return "unknown option " + arg;
    }
  }
  // Help needs no FILE, so this comes before the file count is checked. A wrong option found in
  // the loop has already returned its reason, even when help was asked for.
  if (options.help) return std::nullopt;
  if (files.size() != 1) return files.empty() ? "no FILE given" : "give one FILE only";
  options.file = files.front();
  return std::nullopt;
}

// The whole file, or nothing with the reason in `why`.
std::optional<std::string> ReadFile(const std::string& path, std::string& why) {
  std::error_code ec;
  // Tested first because on some platforms a directory opens as a stream and fails only when it is
  // read, which would give a less useful reason.
  if (std::filesystem::is_directory(path, ec)) {
    why = "is a directory";
    return std::nullopt;
  }
  // Binary mode leaves line ends and control bytes as they are, so the parser sees the file's
  // exact bytes.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    why = "read failed";
    return std::nullopt;
  }
  return std::move(text).str();
}

// Prints the key and cells as parsed, with no conversion, so stray spaces in a key stay visible.
void PrintRows(const TableInfo& info, std::ostream& out) {
  for (const auto& [key, row] : info) {
    out << key;
    for (const auto& [name, cell] : row) out << '\t' << name << '=' << cell;
    out << '\n';
  }
}

using Fields = std::vector<std::pair<std::string_view, std::string>>;

// The overloads let PrintRecords choose the columns by record type. The names are views of string
// literals and the values are owned strings, so the list does not depend on the record once it is
// made.
Fields FieldsOf(const game::RefSign& r) {
  return {{"Day", std::to_string(r.Day)},
          {"RewardType", EnumText(r.RewardType)},
          {"RewardNum", std::to_string(r.RewardNum)}};
}

Fields FieldsOf(const game::RefShop& r) {
  return {{"ItemId", std::to_string(r.ItemId)},
          {"UnLockType", EnumText(r.UnLockType)},
          {"Param", std::to_string(r.Param)},
          {"Desc", r.Desc}};
}

Fields FieldsOf(const game::RefTask& r) {
  return {{"TaskId", std::to_string(r.TaskId)},
          {"TaskType", EnumText(r.TaskType)},
          {"Condition", std::to_string(r.Condition)}};
}

// Reads the rows into a fresh typed table, as the game's loader does, and prints its records.
template <typename TValue>
void PrintRecords(const TableInfo& info, std::ostream& out) {
  // Rows whose keys differ as text but convert to the same number share one record here, so fewer
  // records than rows can be printed.
  game::RefTable<int32_t, TValue> table;
  game::D2TableMgr::LoadByTable(table, info);
  for (const auto& [key, record] : table) {
    out << key;
    for (const auto& [field, value] : FieldsOf(*record)) out << '\t' << field << '=' << value;
    out << '\n';
  }
}

// ParseArgs has already limited the schema to these three names; any other would print nothing.
void PrintSchema(const std::string& schema, const TableInfo& info, std::ostream& out) {
  if (schema == "sign") PrintRecords<game::RefSign>(info, out);
  if (schema == "shop") PrintRecords<game::RefShop>(info, out);
  if (schema == "task") PrintRecords<game::RefTask>(info, out);
}

// The ids of the task table a shop table is checked against, or nothing when there is none.
std::optional<std::set<int32_t>> TaskIdsFor(const Options& options, std::ostream& err) {
  std::string path = options.tasks;
  if (path.empty()) {
    // A bare "shop.txt" has an empty parent path, so the file looked for is then "task.txt" in the
    // current directory.
    std::filesystem::path beside = std::filesystem::path(options.file).parent_path() / "task.txt";
    std::error_code ec;
    if (!std::filesystem::exists(beside, ec)) return std::nullopt;
    path = beside.string();
  }
  std::string why;
  std::optional<std::string> text = ReadFile(path, why);
  // The message does not change the exit status: the shop table is then linted without task ids.
  if (!text) {
    err << "tablecheck: cannot read the task table " << path << ": " << why << '\n';
    return std::nullopt;
  }
  engine::LogCapture quiet;  // its own messages are for a run on that table
  // The task table is read with the same field and content lines as the table being checked.
  return game::TableLint::TaskIds(
      game::D2TableMgr::LoadTableByText("task", *text, options.fieldLine, options.contentLine));
}

// The schema the table is linted by: the one given, else the one it is named after.
std::string LintSchema(const Options& options, const std::string& name) {
  // A given schema wins over the name, so my_shop.txt can be linted as a shop table. An empty
  // result means no lint.
  if (!options.schema.empty()) return options.schema;
  return name == "sign" || name == "shop" || name == "task" ? name : "";
}

}  // namespace

int TableCheck::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  // A value here is the reason for failure; an empty optional means that the arguments are fine.
  if (std::optional<std::string> wrong = ParseArgs(args, options)) {
    err << "tablecheck: " << *wrong << "; " << kUsageLine << '\n';
    return kUsage;
  }
  if (options.help) {
    out << kUsageLine << '\n';
    return kClean;
  }
  std::string why;
  std::optional<std::string> text = ReadFile(options.file, why);
  if (!text) {
    err << "tablecheck: cannot read " << options.file << ": " << why << '\n';
    return kUsage;
  }

  // Must exist before the load below, because its lines are printed and its errors counted at the
  // end.
  engine::LogCapture log;
  // Only the last extension is removed: "items.v2.txt" is reported as table items.v2.
  const std::string name = std::filesystem::path(options.file).stem().string();
  TableInfo info =
      game::D2TableMgr::LoadTableByText(name, *text, options.fieldLine, options.contentLine);
  if (options.schema.empty()) {
    PrintRows(info, out);
  } else {
    PrintSchema(options.schema, info, out);
  }
  // Flushed before anything goes to `err`, so that on a shared terminal the rows come before the
  // messages about them.
  out.flush();
  for (const engine::LogLine& line : log.lines())
    err << engine::LogLevelName(line.level) << ": " << line.text << '\n';
  std::vector<std::string> warnings;
  if (std::string schema = LintSchema(options, name); !schema.empty()) {
    std::optional<std::set<int32_t>> taskIds;
    if (schema == "shop") taskIds = TaskIdsFor(options, err);
    // A null pointer tells the check that there is no task table, which differs from a task table
    // with no ids.
    warnings = game::TableLint::Check(schema, info, taskIds ? &*taskIds : nullptr);
  }
  // A flood says no more than its first lines do.
  for (size_t i = 0; i < warnings.size() && i < engine::LogLimit::kShown; ++i)
    err << "warning: " << warnings[i] << '\n';
  if (warnings.size() > engine::LogLimit::kShown)
    err << "warning: " << warnings.size() - engine::LogLimit::kShown
        << " more warning(s) like these were not shown\n";
  // Logged errors fail the run with or without --strict; warnings count only with it.
  if (log.Count(engine::LogLevel::Error) > 0) return kErrors;
  return options.strict && !warnings.empty() ? kErrors : kClean;
}

}  // namespace tools
