// The table text format: line cutting and numbering, field line, rows, keys, white space, and
// the faults that are reported while parsing goes on.
#include "game/refdata/d2_table_mgr.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace game {
namespace {

using namespace std::string_literals;
using engine::LogCapture;
using engine::LogLevel;

// One line per row: the key, then "|NAME=VALUE" per field, in the info's order.
std::string Dump(const TableInfo& info) {
  std::string out;
  for (const auto& [key, row] : info) {
    out += key;
    // A field whose cell is empty still prints, as |C=, so the dump tells an empty cell from a
    // field the row lacks.
    for (const auto& [name, cell] : row) out += "|" + name + "=" + cell;
    out += "\n";
  }
  return out;
}

// One table text and what parsing it must give. Cases are filled by position, so one that needs
// line numbers other than 2 and 3 has to spell out `errors` first, even when it is {}.
struct ParseCase {
  const char* what;
  // A std::string rather than a C string, so a text can hold NUL bytes; such a case needs the s
  // suffix, or the text would end at its first NUL.
  std::string text;
  // In the form Dump prints; empty when no row may survive.
  std::string rows;
  std::vector<std::string> errors;
  int fieldLine = 2;
  int contentLine = 3;
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, RowsAndMessages) {
  const ParseCase& c = GetParam();
  LogCapture log;
  TableInfo info = D2TableMgr::LoadTableByText("t", c.text, c.fieldLine, c.contentLine);
  EXPECT_EQ(Dump(info), c.rows);
  // The full list is compared in order, so an extra, missing or reordered message fails.
  EXPECT_EQ(log.Texts(LogLevel::Error), c.errors);
  EXPECT_EQ(log.lines().size(), c.errors.size()) << "only errors are logged";
}

const std::string kNoFieldLine =
    "ParseTable: table t has no field line (line 2); it is empty, cut short or not a table, and "
    "no row is read";
// Only the front of the message: the case appends the key and the line, as in "1, line: 4".
const std::string kDup = "ParseTable key already present, row dropped, table: t, key: ";

INSTANTIATE_TEST_SUITE_P(
    Text, ParseTest,
    ::testing::Values(
        ParseCase{"plain", "free text\nA\tB\n1\tx\n", "1|A=1|B=x\n", {}},
        ParseCase{"crlf", "free text\r\nA\tB\r\n1\tx\r\n", "1|A=1|B=x\n", {}},
        ParseCase{"empty pieces are not lines", "\nfree\n\n\nA\tB\n1\tx", "1|A=1|B=x\n", {}},
        ParseCase{"a blank line is numbered",
                  "free\n \nA\tB\n1\tx\n",
                  "",
                  {"ParseTable fieldCnt null(fieldLine: 2), name: t"}},
        ParseCase{"a lone CR is a blank line",
                  "free\n\r\nA\tB\n",
                  "",
                  {"ParseTable fieldCnt null(fieldLine: 2), name: t"}},
        ParseCase{"field line after the content",
                  "free\nx\ty\nA\tB\n",
                  "",
                  {"ParseTable fieldCnt null(fieldLine: 4), name: t"},
                  4,
                  3},
        ParseCase{"short and long rows",
                  "f\nA\tB\tC\n1\tx\n2\ty\tz\tw\n",
                  "1|A=1|B=x|C=\n2|A=2|B=y|C=z\n",
                  {}},
        ParseCase{"key as written, cell trimmed", "f\nA\tB\n 1\tx\n", " 1|A=1|B=x\n", {}},
        ParseCase{"tabless row in a two-field table",
                  "f\nA\tB\nabc\n1\tx\n",
                  "1|A=1|B=x\n",
                  {"这是一个空行,表:t , 行:3"}},
        ParseCase{"tabless row in a one-field table", "f\nA\nabc\n", "abc|A=abc\n", {}},
        ParseCase{"tabs alone make a blank line",
                  "f\nA\tB\n\t\t\n",
                  "",
                  {"ParseTable: table t has field names but no rows (rows start at line 3)"}},
        ParseCase{"an empty key is a key", "f\nA\tB\n\tx\n", "|A=|B=x\n", {}},
        ParseCase{"repeated key",
                  "f\nA\tB\n1\tx\n1\ty\n2\tz\n",
                  "1|A=1|B=x\n2|A=2|B=z\n",
                  {kDup + "1, line: 4"}},
        ParseCase{
            "keys differ by case and space", "f\nA\nk\nK\nk \n", "k|A=k\nK|A=K\nk |A=k\n", {}},
        // Empty, headerless and cut-short texts are not tables of no rows.
        ParseCase{"fields only",
                  "free\nA\tB\n",
                  "",
                  {"ParseTable: table t has field names but no rows (rows start at line 3)"}},
        ParseCase{"nothing at all", "\n\n\n", "", {kNoFieldLine}},
        ParseCase{"empty", "", "", {kNoFieldLine}},
        ParseCase{"junk on one line", "\x7f\x45LF\x02\x01 junk", "", {kNoFieldLine}},
        ParseCase{"cut inside the field line",
                  "Shop items. UnLockType: None (free), Gol",
                  "",
                  {kNoFieldLine}},
        ParseCase{"trailing tab on the field line", "f\nA\tB\t\n1\tx\ty\n", "1|A=1|B=x|=y\n", {}},
        ParseCase{"same field twice: later cell, first place",
                  "f\nA\tB\tA\n1\tx\ty\n",
                  "1|A=y|B=x\n",
                  {}},
        ParseCase{"unicode white space",
                  "f\nA\u3000\t\u2028B\n\u00A01\u2003\tx\u00A0\u0085\n",
                  "\u00A01\u2003|A=1|B=x\n",
                  {}},
        ParseCase{"a no-break space line is blank",
                  "f\n\u00A0\u3000\nA\tB\n",
                  "",
                  {"ParseTable fieldCnt null(fieldLine: 2), name: t"}},
        ParseCase{"zero-width space is not white space",
                  "f\nA\n\u200B1\u200B\n",
                  "\u200B1\u200B|A=\u200B1\u200B\n",
                  {}},
        ParseCase{"invalid utf-8 and nul bytes are kept",
                  "f\nA\tB\n\xff\xfe\t\xc0\xa0 \0z \xe3\x80\n"s,
                  "\xff\xfe|A=\xff\xfe|B=\xc0\xa0 \0z \xe3\x80\n"s,
                  {}},
        ParseCase{"rows from line 5 on",
                  "f\nA\tB\nskipped\tx\nskipped too\n1\tx\n",
                  "1|A=1|B=x\n",
                  {},
                  2,
                  5}),
    [](const auto& info) {
      // googletest accepts only letters, digits and underscores here, and names must be unique
      // within the suite. "a lone CR is a blank line" becomes a_lone_CR_is_a_blank_line, so two
      // descriptions that differ only in punctuation would clash.
      std::string name;
      // std::isalnum is undefined for negative values, which a plain char can hold, hence the
      // cast.
      for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST(ParseTest, NoAssetGivesAnEmptyTableSilently) {
  LogCapture log;
  EXPECT_TRUE(D2TableMgr::LoadTable(nullptr, 2, 3).empty());
  engine::Asset asset;
  asset.name = "shop";
  asset.text = "f\nA\tB\nx\n";
  EXPECT_TRUE(D2TableMgr::LoadTable(&asset, 2, 3).empty());
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"这是一个空行,表:shop , 行:3"});
}

// One row of 100,000 cells under as many fields, F0 to F99999, each cell holding its column
// number. The last line has no line feed, so the row must also be taken when the text simply ends.
TEST(ParseTest, HundredThousandColumnsWithoutALineFeed) {
  const size_t columns = 100000;
  std::string fields, cells;
  for (size_t j = 0; j < columns; ++j) {
    fields += (j ? "\tF" : "F") + std::to_string(j);
    cells += (j ? "\t" : "") + std::to_string(j);
  }
  LogCapture log;
  TableInfo info = D2TableMgr::LoadTableByText("wide", "f\n" + fields + "\n" + cells, 2, 3);
  // ASSERT rather than EXPECT, because the next line dereferences begin(), which an empty info
  // does not allow.
  ASSERT_EQ(info.size(), 1u);
  const TableRow& row = info.begin()->second;
  ASSERT_EQ(row.size(), columns);
  EXPECT_EQ(row.at("F99999"), "99999");
  EXPECT_EQ(std::prev(row.end())->first, "F99999") << "fields keep their order";
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace game
