/*
 * Checks the conventions added on top of the plain store, mostly by writing through one route and
 * reading through the other.
 */
#include "game/logic/local_save.h"

#include "game/logic/logic_test_kit.h"
#include "game/refdata/task_type.h"

namespace game {
namespace {

using LocalSaveTest = testkit::LogicTest;

TEST_F(LocalSaveTest, BooleansAreOneAndZeroAndOnlyOneIsTrue) {
  struct Case {
    int stored;
    bool expected;
  };
  // The default is true throughout, so a false result can only come from the stored number and not
  // from a fallback.
  for (Case c : {Case{1, true}, Case{2, false}, Case{0, false}, Case{-1, false}}) {
    prefs().SetInt("flag", c.stored);
    EXPECT_EQ(LocalSave::GetBool("flag", true), c.expected) << "stored " << c.stored;
  }
  EXPECT_TRUE(LocalSave::GetBool("absent", true));
  EXPECT_FALSE(LocalSave::GetBool("absent", false));
  EXPECT_FALSE(LocalSave::HasKey("absent"));

  LocalSave::SetBool("off", false);
  EXPECT_TRUE(LocalSave::HasKey("off"));  // false is a stored 0, not a missing key
  // The default 7 is neither boolean value, so reading 0 proves that something was written.
  EXPECT_EQ(prefs().GetInt("off", 7), 0);
  LocalSave::SetBool("on", true);
  EXPECT_EQ(prefs().GetInt("on", 7), 1);
}

TEST_F(LocalSaveTest, AnEnumKeyIsItsMemberName) {
  LocalSave::SetInt(TaskType::BestScore, 90);
  EXPECT_EQ(LocalSave::GetInt("BestScore", 0), 90);
  // The reverse direction: written by text, read by enum member.
  LocalSave::SetInt("ReliveTimes", 4);
  EXPECT_EQ(LocalSave::GetInt(TaskType::ReliveTimes, 0), 4);
  // Nothing stored this counter, so the caller's default of −1 comes back.
  EXPECT_EQ(LocalSave::GetInt(TaskType::GameTimes, -1), -1);
}

TEST_F(LocalSaveTest, ComposedKeysArePrefixAndPlainDecimal) {
  EXPECT_EQ(LocalSave::ComposedKey("UnLockItemId", 0), "UnLockItemId0");
  EXPECT_EQ(LocalSave::ComposedKey("TaskComplete", 12), "TaskComplete12");
  EXPECT_EQ(LocalSave::ComposedKey("NewItemId", -3), "NewItemId-3");
}

}  // namespace
}  // namespace game
