// tablecheck as a designer runs it: what it prints, where, and its exit status.
#include "tools/tablecheck/table_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/testing/temp_assets.h"

namespace tools {
namespace {

// Keeps the two streams apart, so a test can tell that a message went to the right one.
struct Result {
  int status;
  std::string out;
  std::string err;
};

class TableCheckTest : public ::testing::Test {
 protected:
  // Gives back the path of the written file, ready to be passed as an argument.
  std::string Write(const std::string& name, const std::string& text) {
    return files.Write(name, text);
  }
  // Calls the tool in-process with string streams in place of the standard ones, so each call
  // starts with empty output.
  Result Run(std::vector<std::string> args) {
    std::ostringstream out, err;
    int status = TableCheck::Run(args, out, err);
    return {status, out.str(), err.str()};
  }
  engine::TempAssets files;
};

TEST_F(TableCheckTest, RowsAsParsedWithTheirMessages) {
  std::string file = Write("items.v2.txt",
                           "edited by hand\r\n"
                           "Id\tName\tId\r\n"
                           " 1\tShield\t9\r\n"
                           "2\n"
                           "3\tBow\r\n"
                           " 1\tDuplicate\r\n");
  Result r = Run({file});
  EXPECT_EQ(r.status, TableCheck::kErrors);
  // Fields come out in name order, not column order. Id heads two columns and the later one wins,
  // hence Id=9, and an empty Id where the third cell is absent. The key keeps its leading space.
  EXPECT_EQ(r.out, " 1\tId=9\tName=Shield\n3\tId=\tName=Bow\n");
  EXPECT_EQ(r.err,
            "error: 这是一个空行,表:items.v2 , 行:4\n"
            "error: ParseTable key already present, row dropped, table: items.v2, key:  1, "
            "line: 6\n");

  Result clean = Run({Write("one.txt", "c\nA\tB\n1\tx\n")});
  EXPECT_EQ(clean.status, TableCheck::kClean);
  EXPECT_EQ(clean.out, "1\tA=1\tB=x\n");
  EXPECT_EQ(clean.err, "");
}

TEST_F(TableCheckTest, FieldAndContentLinesCanMove) {
  std::string file = Write("t.txt", "A\tB\n1\tx\n2\ty\n");
  // Uses the separate and the "=" form in one call, to cover both ways of giving a value.
  Result r = Run({"--field-line", "1", "--content-line=2", file});
  EXPECT_EQ(r.status, TableCheck::kClean);
  EXPECT_EQ(r.out, "1\tA=1\tB=x\n2\tA=2\tB=y\n");
  // Zero is a whole number, so it passes the argument check and fails in the table parser. The
  // status is therefore kErrors and not kUsage.
  Result missing = Run({file, "--field-line", "0"});
  EXPECT_EQ(missing.status, TableCheck::kErrors);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "error: ParseTable fieldCnt null(fieldLine: 0), name: t\n");
}

TEST_F(TableCheckTest, SchemaPrintsTypedRecordsInTableOrder) {
  // The columns are in another order than the schema's and there is an extra Notes column: fields
  // must be found by name, and unknown ones ignored.
  std::string file = Write("my_shop.txt",
                           "shop\n"
                           "Desc\tParam\tUnLockType\tItemId\tNotes\n"
                           "free\t0\tnone\t0\tx\n"
                           "{0} gold\t500\tGOLD\t1\n"
                           "odd\t3\t7\t2\n"
                           "bad\t1\tSilver\t3\n"
                           "again\t9\tTask\t01\n");
  Result r = Run({"--schema", "shop", file});
  EXPECT_EQ(r.status, TableCheck::kErrors);
  // Records come in numeric key order. "01" converts to 1, so the last row replaces the Gold one,
  // and five rows give four records. The number 7 is kept as it is, while the unknown name Silver
  // falls back to None.
  EXPECT_EQ(r.out,
            "0\tItemId=0\tUnLockType=None\tParam=0\tDesc=free\n"
            "1\tItemId=1\tUnLockType=Task\tParam=9\tDesc=again\n"
            "2\tItemId=2\tUnLockType=7\tParam=3\tDesc=odd\n"
            "3\tItemId=3\tUnLockType=None\tParam=1\tDesc=bad\n");
  // Silver is an error and sets the status. The 7 and the doubled id load without one, so only the
  // lint mentions them, after the logged messages.
  EXPECT_EQ(r.err,
            "error: 字段名UnLockType:填写错误 UnLockType枚举不存在Silver这个值, 将返回一个默认值\n"
            "info: LoadTable:<shop> end !!! cnt:4\n"
            "warning: shop: ItemId 2: UnLockType '7' is no UnLockType (the members are None, "
            "Gold, Task); the game cannot act on the row\n"
            "warning: shop: ItemId '1' and '01' are the same record 1; the game keeps only the "
            "later row\n");
}

TEST_F(TableCheckTest, SchemaWithAMissingColumnLosesEveryRow) {
  // The RewardType column is absent from the header, so the only row cannot become a record.
  std::string file = Write("sign.txt", "sign\nDay\tRewardNum\n1\t100\n");
  Result r = Run({"--schema=sign", file});
  EXPECT_EQ(r.status, TableCheck::kErrors);
  EXPECT_EQ(r.out, "");
  // One lost row gives three errors, from the cell up to the whole row, and the closing count is
  // 0.
  EXPECT_EQ(r.err,
            "error: 表\"RefSign\"：第3行第RewardType列数据填写错误: \n"
            "error: RefSign row 3: field RewardType is missing, so no RewardType can be read\n"
            "error: sign表第3行解析错误 字段填写错误或是枚举不存在或是存在空行\n"
            "info: LoadTable:<sign> end !!! cnt:0\n");
}

TEST_F(TableCheckTest, ShippedTablesLintClean) {
  for (std::string table : {"sign", "shop", "task"}) {
    Result r = Run({"--schema", table, std::string(SR_SHIPPED_TABLES) + "/" + table + ".txt"});
    EXPECT_EQ(r.status, TableCheck::kClean) << table << "\n" << r.err;
    // Nothing may come before the closing info line, so an error logged while the rows are read
    // would show here as well as in the status.
    EXPECT_TRUE(r.err.starts_with("info: LoadTable:<" + table + "> end !!! cnt:")) << r.err;
    EXPECT_NE(r.out, "");
  }
}

TEST_F(TableCheckTest, WrongArgumentsAndUnreadableFilesExitTwo) {
  std::string file = Write("t.txt", "c\nA\n1\n");
  // The first seven sets are refused by the argument parser: no file, two files, an unknown
  // schema, two bad numbers, a missing value and an unknown option. The last two parse well but
  // name a file that does not exist and a directory.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {file, file},
                                             {"--schema", "hero", file},
                                             {"--field-line", "two", file},
                                             {"--content-line", "1.5", file},
                                             {file, "--field-line"},
                                             {"--verbose", file},
                                             {files.dir() + "/none.txt"},
                                             {files.dir()}}) {
    Result r = Run(args);
    EXPECT_EQ(r.status, TableCheck::kUsage) << ::testing::PrintToString(args);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("tablecheck: ")) << r.err;
    // The first newline must also be the last character, so the reason and the usage text share
    // one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  }
}

// Tables that read without an error but lose data on the way into the game's records: each loss
// is one warning, the exit status stays 0, and --strict makes it 1.
TEST_F(TableCheckTest, WarnsOfWhatATableLosesAndStrictMakesItFail) {
  struct Case {
    std::string name, text;
    std::vector<std::string> args;
    std::string warnings;
  };
  // Written into t/, where the first case's shop.txt finds it without --tasks. It holds only task
  // 1, so an item that needs task 99 has no match.
  std::string tasks = Write("t/task.txt", "c\nTaskId\tTaskType\tCondition\n1\tSignInDay\t3\n");
  // The first and third cases are linted by their file name, shop; gaps.txt matches no schema name
  // and has to be given one. In the first, '5' and '+5' differ as text, so the parser keeps both
  // rows and the clash appears only as numbers. The row with 'task' in lower case and task 1 is
  // correct and must give no warning.
  std::vector<Case> cases = {
      {"t/shop.txt",
       "c\nItemId\tUnLockType\tParam\tDesc\n5\tNone\t0\tx\n+5\tGold\t9000000000\ty\n"
       "\tNone\t0\tz\nbig\tNone\t0\tz\n7\ttask\t1\tok\n8\tTask\t99\tw\n",
       {},
       "warning: shop: ItemId '5' and '+5' are the same record 5; the game keeps only the later "
       "row\n"
       "warning: shop: ItemId +5: Param '9000000000' is beyond a 32-bit integer; the game reads 0\n"
       "warning: shop: ItemId '' is empty; the game files the row under ItemId 0\n"
       "warning: shop: ItemId 'big' is not a 32-bit whole number; the game files the row under "
       "ItemId 0\n"
       "warning: shop: ItemId '' and 'big' are the same record 0; the game keeps only the later "
       "row\n"
       "warning: shop: ItemId 8 is unlocked by task 99, which the task table does not have; it "
       "can never be unlocked\n"},
      {"gaps.txt",
       "c\nDay\tRewardType\tRewardNum\n2\tCoin\t1\n3\tCoin\tlots\n7\tCoin\t1\n",
       {"--schema", "sign"},
       "warning: sign: Day 3: RewardNum 'lots' is not a whole number; the game reads 0\n"
       "warning: sign: the calendar starts at day 2, not day 1; no day of it can ever be signed\n"
       "warning: sign: the calendar skips days 4 to 6; the days after it can never be signed\n"},
      {"other/shop.txt",
       "c\nItemId\tUnLockType\tParam\tDesc\n1\tTask\t99\tw\n",
       {"--tasks", tasks},
       "warning: shop: ItemId 1 is unlocked by task 99, which the task table "
       "does not have; it can never be unlocked\n"},
  };
  // Each case runs twice on the same file, so the change of status comes from --strict alone.
  for (const Case& c : cases) {
    std::string file = Write(c.name, c.text);
    std::vector<std::string> args = c.args;
    args.push_back(file);
    Result r = Run(args);
    EXPECT_EQ(r.status, TableCheck::kClean) << c.name;
    std::string warnings;
    // Only the warning lines are compared, in order; the loader's info lines also go to `err` and
    // are passed over.
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("warning: ", 0) == 0) warnings += line + "\n";
    EXPECT_EQ(warnings, c.warnings) << c.name;
    args.insert(args.begin(), "--strict");
    EXPECT_EQ(Run(args).status, TableCheck::kErrors) << c.name;
  }
}

// Tables the game cannot use as they are: an error (status 1), or with --strict a warning.
TEST_F(TableCheckTest, TablesTheGameCannotUseFail) {
  struct Case {
    const char* what;
    std::string schema, text;
    int status, strictStatus;
    std::string said;  // a line of the report
  };
  const std::string shopHead = "c\nItemId\tUnLockType\tParam\tDesc\n";
  const std::string taskHead = "c\nTaskId\tTaskType\tCondition\n";
  const std::string noFieldLine =
      "error: ParseTable: table t has no field line (line 2); it is empty, cut short or not a "
      "table, and no row is read";
  // The two numbers are the exit status without and with --strict. They differ only in the last
  // case, whose fault is a warning. The junk text is given its length, 12, because it contains a
  // zero byte at which a plain literal would be cut off.
  const Case cases[] = {
      {"empty", "shop", "", 1, 1, noFieldLine},
      {"headerless", "shop", "Shop items\n", 1, 1, noFieldLine},
      {"junk", "shop", std::string("\x89PNG\r\x1a\0\x01junk", 12), 1, 1, noFieldLine},
      {"cut short", "shop", "Shop items. UnLockType: None (free), Gol", 1, 1, noFieldLine},
      {"no rows", "shop", shopHead, 1, 1,
       "error: ParseTable: table t has field names but no rows (rows start at line 3)"},
      {"a fractional target", "task", taskHead + "1\tSignInDay\t7.5\n", 1, 1,
       "error: RefTask row 3: Condition '7.5' is not a whole 32-bit number; the row is left out"},
      {"a target beyond 32 bits", "task", taskHead + "1\tSignInDay\t99999999999\n", 1, 1,
       "error: RefTask row 3: Condition '99999999999' is not a whole 32-bit number; the row is "
       "left out"},
      {"an unlock type of no member", "shop", shopHead + "9\t7\t0\tx\n", 0, 1,
       "warning: shop: ItemId 9: UnLockType '7' is no UnLockType (the members are None, Gold, "
       "Task); the game cannot act on the row"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case overwrites the same t.txt, which is why the expected messages all speak of table
    // t.
    std::string file = Write("t.txt", c.text);
    Result r = Run({"--schema", c.schema, file});
    EXPECT_EQ(r.status, c.status) << r.err;
    // The added newline makes the text match up to the end of its line, so a longer message does
    // not pass.
    EXPECT_NE(r.err.find(c.said + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(Run({"--strict", "--schema", c.schema, file}).status, c.strictStatus);
  }
}

// 100,000 bad rows are one fault: the report keeps to about a screenful and counts the rest.
TEST_F(TableCheckTest, AFloodOfBadRowsIsSummarised) {
  std::string text = "c\nItemId\tUnLockType\tParam\tDesc\n";
  // Each row has two faults: Silver is logged as an error when the record is read, and the Param
  // 'lots' is a lint warning. This floods both parts of the report at once.
  for (int i = 0; i < 100000; ++i) text += std::to_string(i) + "\tSilver\tlots\tx\n";
  Result r = Run({"--schema", "shop", Write("shop.txt", text)});
  EXPECT_EQ(r.status, TableCheck::kErrors);
  size_t lines = std::count(r.err.begin(), r.err.end(), '\n');
  // Errors and warnings are each cut to kShown lines; the four extra leave room for the two
  // summary lines and the loader's own closing messages.
  EXPECT_LE(lines, 2 * engine::LogLimit::kShown + 4) << r.err.substr(0, 2000);
  // 100000 less the 20 that are shown leaves 99980, for the logged messages and the warnings
  // alike.
  EXPECT_NE(r.err.find("error: table shop: 99980 more message(s) like these were not shown\n"),
            std::string::npos)
      << r.err.substr(0, 4000);
  EXPECT_NE(r.err.find("warning: 99980 more warning(s) like these were not shown\n"),
            std::string::npos);
}

// With --strict a single warning fails the run, so this also catches data losses that leave the
// status at 0 in ShippedTablesLintClean.
TEST_F(TableCheckTest, TheShippedTablesLoseNothing) {
  for (const char* table : {"sign", "shop", "task"}) {
    Result r =
        Run({"--strict", "--schema", table, std::string(SR_SHIPPED_TABLES) + "/" + table + ".txt"});
    EXPECT_EQ(r.status, TableCheck::kClean) << table << ": " << r.err;
  }
}

}  // namespace
}  // namespace tools
