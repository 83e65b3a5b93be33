// tablecheck as a designer runs it: what it prints, where, and its exit status.
#include "tools/tablecheck/table_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/temp_assets.h"

namespace tools {
namespace {

struct Result {
  int status;
  std::string out;
  std::string err;
};

class TableCheckTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    return files.Write(name, text);
  }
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
  Result r = Run({"--field-line", "1", "--content-line=2", file});
  EXPECT_EQ(r.status, TableCheck::kClean);
  EXPECT_EQ(r.out, "1\tA=1\tB=x\n2\tA=2\tB=y\n");
  Result missing = Run({file, "--field-line", "0"});
  EXPECT_EQ(missing.status, TableCheck::kErrors);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "error: ParseTable fieldCnt null(fieldLine: 0), name: t\n");
}

TEST_F(TableCheckTest, SchemaPrintsTypedRecordsInTableOrder) {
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
  EXPECT_EQ(r.out,
            "0\tItemId=0\tUnLockType=None\tParam=0\tDesc=free\n"
            "1\tItemId=1\tUnLockType=Task\tParam=9\tDesc=again\n"
            "2\tItemId=2\tUnLockType=7\tParam=3\tDesc=odd\n"
            "3\tItemId=3\tUnLockType=None\tParam=1\tDesc=bad\n");
  EXPECT_EQ(r.err,
            "error: 字段名UnLockType:填写错误 UnLockType枚举不存在Silver这个值, 将返回一个默认值\n"
            "info: LoadTable:<shop> end !!! cnt:4\n");
}

TEST_F(TableCheckTest, SchemaWithAMissingColumnLosesEveryRow) {
  std::string file = Write("sign.txt", "sign\nDay\tRewardNum\n1\t100\n");
  Result r = Run({"--schema=sign", file});
  EXPECT_EQ(r.status, TableCheck::kErrors);
  EXPECT_EQ(r.out, "");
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
    EXPECT_TRUE(r.err.starts_with("info: LoadTable:<" + table + "> end !!! cnt:")) << r.err;
    EXPECT_NE(r.out, "");
  }
}

TEST_F(TableCheckTest, WrongArgumentsAndUnreadableFilesExitTwo) {
  std::string file = Write("t.txt", "c\nA\n1\n");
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
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  }
}

}  // namespace
}  // namespace tools
