// Rows to typed records: keys, replacement in place, failing rows and their numbers, and the
// lookups of the three record classes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/refdata/d2_table_mgr.h"
#include "game/refdata/ref_shop.h"
#include "game/refdata/ref_sign.h"
#include "game/refdata/ref_task.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;

template <typename TValue>
RefTable<int32_t, TValue> Read(const std::string& text) {
  RefTable<int32_t, TValue> table;
  D2TableMgr::LoadByTable(table, D2TableMgr::LoadTableByText("t", text, 2, 3));
  return table;
}

// Keys come in iteration order, which lets the tests check row order and not just membership.
std::vector<int32_t> Keys(const auto& table) {
  std::vector<int32_t> keys;
  for (const auto& [key, record] : table) keys.push_back(key);
  return keys;
}

TEST(LoadByTable, IntegerKeysAndReplacementInPlace) {
  LogCapture log;
  // The eight rows give the keys 1, 7, 5, 2, 5, 2, 0, 0. "x" and the empty cell both read as 0, so
  // the last row replaces the one before it.
  auto signs = Read<RefSign>(
      "sign-in\nDay\tRewardType\tRewardNum\n"
      "1\tCoin\t10\n007\tCoin\t70\n5\tItem\t50\n2\tCoin\t20\n"
      "+5\tCoin\t55\n02\tCoin\t22\nx\tCoin\t1\n\tCoin\t2\n");
  // A replaced record keeps the place of the first row with its key, so 5 still comes before 2.
  EXPECT_EQ(Keys(signs), (std::vector<int32_t>{1, 7, 5, 2, 0}));
  EXPECT_EQ(signs.at(7)->Day, 7);
  EXPECT_EQ(signs.at(5)->RewardNum, 55) << "+5 replaced 5";
  EXPECT_EQ(signs.at(5)->RewardType, RewardType::Coin);
  EXPECT_EQ(signs.at(2)->RewardNum, 22) << "02 replaced 2";
  EXPECT_EQ(signs.at(0)->RewardNum, 2) << "the last unreadable key stays";
  // Rows count from 3, so the replacing "+5" row, the fifth, is number 7: the record is the new
  // one, not the old one updated.
  EXPECT_EQ(signs.at(5)->line, 7);
  EXPECT_EQ(log.lines(),
            (std::vector<engine::LogLine>{{LogLevel::Info, "LoadTable:<sign> end !!! cnt:5"}}));
}

TEST(LoadByTable, RowsAreNumberedByPositionAndCellsFallBack) {
  LogCapture log;
  auto shop = Read<RefShop>(
      "shop\nItemId\tUnLockType\tParam\tDesc\n"
      "0\tNone\t0\tfree\n"
      "1\tgold\t300\t{0} gold\n"
      "blank\n"  // skipped by the parser, so it takes no row number
      "2\tSilver\t5\t\n");
  EXPECT_EQ(Keys(shop), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(shop.at(1)->UnLockType, UnLockType::Gold);
  EXPECT_EQ(shop.at(1)->Desc, "{0} gold");
  EXPECT_EQ(shop.at(2)->UnLockType, UnLockType::None);
  // The blank line and the Silver row both carry 5: the parser reports the skipped line by its
  // place in the text, and the next row then takes the number.
  EXPECT_EQ(shop.at(2)->line, 5);
  EXPECT_EQ(log.Texts(LogLevel::Error),
            (std::vector<std::string>{
                "这是一个空行,表:t , 行:5",
                "字段名UnLockType:填写错误 UnLockType枚举不存在Silver这个值, 将返回一个默认值"}));

  LogCapture second;
  // The key is found by field name, so TaskId need not be the first column. The middle row has an
  // empty TaskId and gets key 0, and the last row stops before Condition.
  auto tasks = Read<RefTask>(
      "task\nTaskType\tTaskId\tCondition\n"
      "SignInDay\t1\t3\n"
      "x\t\t\n"
      "BestScore\t3\n");
  EXPECT_EQ(Keys(tasks), (std::vector<int32_t>{1, 0, 3}));
  EXPECT_EQ(tasks.at(3)->Condition, 0) << "an empty cell reads 0";
  EXPECT_EQ(tasks.at(0)->TaskType, TaskType::Nothing);
}

TEST(LoadByTable, MissingEnumColumnLosesEveryRow) {
  LogCapture log;
  auto tasks = Read<RefTask>("task\nTaskId\tCondition\n1\t3\n2\t7\n");
  EXPECT_TRUE(tasks.empty());
  std::vector<std::string> texts;
  for (const auto& line : log.lines()) texts.push_back(line.text);
  // Each of the two rows logs three lines: the missing column, the exception's text and the row
  // message. The closing count makes seven.
  ASSERT_EQ(texts.size(), 7u);
  for (int row : {0, 1}) {
    std::string number = std::to_string(3 + row);
    EXPECT_EQ(texts[row * 3], "表\"RefTask\"：第" + number + "行第TaskType列数据填写错误: ");
    EXPECT_EQ(texts[row * 3 + 1],
              "RefTask row " + number + ": field TaskType is missing, so no TaskType can be read");
    EXPECT_EQ(texts[row * 3 + 2],
              "task表第" + number + "行解析错误 字段填写错误或是枚举不存在或是存在空行");
  }
  EXPECT_EQ(texts[6], "LoadTable:<task> end !!! cnt:0");
  EXPECT_EQ(RefBase::lineValue, nullptr) << "a failed row leaves no row being read";
}

// A record whose reading fails on the value "bad", keyed by field K.
struct RefPicky : RefRecord<RefPicky> {
  // Names the field the loader files each record under.
  std::string GetFirstKeyName() const override { return "K"; }
  void LoadByLine(const TableRow& row, int32_t number) override {
    // Has to come first, since GetString needs a current row. The throw below then happens with
    // the row still set, which tests that the loader clears it.
    RefBase::LoadByLine(row, number);
    if (GetString("V") == "bad") throw std::runtime_error("bad value");
  }
};

TEST(LoadByTable, SecondOfThreeRowsFails) {
  LogCapture log;
  RefTable<int32_t, RefPicky> table;
  D2TableMgr::LoadByTable(table,
                          D2TableMgr::LoadTableByText("t", "f\nK\tV\n1\ta\n2\tbad\n3\tc\n", 2, 3));
  EXPECT_EQ(Keys(table), (std::vector<int32_t>{1, 3}));
  // The failed row 4 keeps its number, so the third row is still 5.
  EXPECT_EQ(table.at(3)->line, 5);
  EXPECT_EQ(log.lines(),
            (std::vector<engine::LogLine>{
                {LogLevel::Error, "bad value"},
                {LogLevel::Error, "picky表第4行解析错误 字段填写错误或是枚举不存在或是存在空行"},
                {LogLevel::Info, "LoadTable:<picky> end !!! cnt:2"}}));
  EXPECT_EQ(RefBase::lineValue, nullptr) << "a failed row leaves no row being read";
}

TEST(LoadByTable, TextAndEnumKeys) {
  {
    LogCapture log;
    RefTable<std::string, RefPicky> byText;
    // With text keys an empty key is valid and gets its own record. The second "b" does not add an
    // entry.
    D2TableMgr::LoadByTable(
        byText, D2TableMgr::LoadTableByText("t", "f\nK\tV\nb\t1\n\t2\na\t3\nb\t4\n", 2, 3));
    std::vector<std::string> keys;
    for (const auto& [key, record] : byText) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "", "a"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "only the parser's repeated key";
  }
  {
    // Without the key field every row is read, then fails to be filed.
    LogCapture log;
    RefTable<std::string, RefPicky> byText;
    D2TableMgr::LoadByTable(byText, D2TableMgr::LoadTableByText("t", "f\nV\tW\nx\t1\n", 2, 3));
    EXPECT_TRUE(byText.empty());
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{"the row has no key field K",
                                  "picky表第3行解析错误 字段填写错误或是枚举不存在或是存在空行"}));
  }
  {
    LogCapture log;
    RefTable<TaskType, RefPicky> byEnum;
    // "bestscore" matches in any case and "4" is read as the number of GameTimes. Unlike integer
    // keys, which fall back to 0, "Nope" and the empty key lose their rows, at two messages each.
    D2TableMgr::LoadByTable(byEnum, D2TableMgr::LoadTableByText(
                                        "t", "f\nK\tV\nbestscore\t1\n4\t2\nNope\t3\n\t4\n", 2, 3));
    EXPECT_EQ(byEnum.size(), 2u);
    EXPECT_TRUE(byEnum.contains(TaskType::BestScore));
    EXPECT_TRUE(byEnum.contains(TaskType::GameTimes));
    EXPECT_EQ(log.Count(LogLevel::Error), 4u) << "two failures, each with its row message";
    EXPECT_TRUE(log.Has(LogLevel::Error, "the key Nope of field K is not a member of TaskType"));
  }
}

TEST(GetRef, FindsByKeyOrReportsTheMissingKey) {
  // The maps are static and outlive a test, so all three are set here; leftover records could turn
  // an expected miss into a hit.
  RefTask::cacheMap = Read<RefTask>("t\nTaskId\tTaskType\tCondition\n7\tSignInDay\t7\n");
  RefShop::cacheMap.clear();
  RefSign::cacheMap.clear();
  LogCapture log;
  // A successful lookup logs nothing, so the list below holds just the three misses in call order.
  ASSERT_NE(RefTask::GetRef(7), nullptr);
  EXPECT_EQ(RefTask::GetRef(7)->Condition, 7);
  EXPECT_EQ(RefTask::GetRef(-3), nullptr);
  EXPECT_EQ(RefShop::GetRef(1), nullptr);
  EXPECT_EQ(RefSign::GetRef(2), nullptr);
  EXPECT_EQ(log.Texts(LogLevel::Error),
            (std::vector<std::string>{"error RefTask key:-3", "error RefShop key:1",
                                      "error RefSign key:2"}));
}

}  // namespace
}  // namespace game
