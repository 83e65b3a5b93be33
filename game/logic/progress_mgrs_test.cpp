// Gold, grade, score and settings.

#include <any>
#include <climits>

#include "game/logic/currency_mgr.h"
#include "game/logic/grade_mgr.h"
#include "game/logic/logic_test_kit.h"
#include "game/logic/score_mgr.h"
#include "game/logic/settings_mgr.h"

namespace game {
namespace {

using Lines = std::vector<std::string>;

class ProgressTest : public testkit::LogicTest {
 protected:
  // The base constructor resets the singletons before this member registers its handlers, and
  // registration precedes every Init, so messages sent while loading would be recorded too.
  testkit::BusRecorder bus_{SendType::GoldChange, SendType::GradeChange, SendType::ExpChange,
                            SendType::ScoreChange, SendType::TaskValueChange};
};

TEST_F(ProgressTest, AFreshInstallStartsFromTheDefaults) {
  GradeMgr::Instance().Init();
  CurrencyMgr::Instance().Init();
  ScoreMgr::Instance().Init();
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
  EXPECT_EQ(GradeMgr::Instance().CurGrade(), 1);
  // Grade 1 needs 100 × 1 + 100 = 200.
  EXPECT_EQ(GradeMgr::Instance().MaxExp(), 200);
  EXPECT_EQ(GradeMgr::Instance().CurExp(), 0);
  EXPECT_EQ(ScoreMgr::Instance().BestScore(), 0);
  EXPECT_TRUE(SettingsMgr::Instance().OpenMusic());
  EXPECT_TRUE(SettingsMgr::Instance().OpenVirate());
  EXPECT_TRUE(bus_.lines.empty());
}

TEST_F(ProgressTest, ReachingTheRequirementRaisesTheGradeBeforeTheExperienceIsAnnounced) {
  GradeMgr& grade = GradeMgr::Instance();
  grade.Init();
  grade.SetCurExp(150);
  // Exactly 200 is enough, because the comparison is value >= requirement. Nothing is left over,
  // and the change announced is 200 − 150 = 50, measured from the value passed in and not from the
  // 0 that is kept.
  grade.SetCurExp(200);
  EXPECT_EQ(grade.CurGrade(), 2);
  EXPECT_EQ(grade.CurExp(), 0);
  EXPECT_EQ(grade.MaxExp(), 300);
  EXPECT_EQ(prefs().GetInt("Grade", 0), 2);
  EXPECT_EQ(bus_.lines, (Lines{"ExpChange 150 150 200", "GradeChange 1 2", "ExpChange 50 0 300"}));
}

TEST_F(ProgressTest, OneSetRaisesOneGradeAtMost) {
  GradeMgr& grade = GradeMgr::Instance();
  grade.Init();
  // 500 − 200 leaves 300, which already equals grade 2's requirement, yet the grade is not raised
  // again within the same set.
  grade.SetCurExp(500);
  EXPECT_EQ(grade.CurGrade(), 2);
  EXPECT_EQ(grade.CurExp(), 300);
  EXPECT_EQ(grade.MaxExp(), 300);
  // Setting the same 300 once more spends it: grade 3, nothing left, a change of 0 and a new
  // requirement of 400.
  grade.SetCurExp(300);
  EXPECT_EQ(grade.CurGrade(), 3);
  EXPECT_EQ(grade.CurExp(), 0);
  EXPECT_EQ(bus_.lines, (Lines{"GradeChange 1 2", "ExpChange 500 300 300", "GradeChange 1 3",
                               "ExpChange 0 0 400"}));
}

TEST_F(ProgressTest, ExperienceAddedThroughTheHandler) {
  GradeMgr& grade = GradeMgr::Instance();
  grade.Init();
  Args add{120};
  grade.OnExpAdd(add);
  // The second add makes 240, which passes 200 and leaves 40.
  grade.OnExpAdd(add);
  EXPECT_EQ(grade.CurGrade(), 2);
  EXPECT_EQ(grade.CurExp(), 40);
  Args wrong{std::string("120")};
  // The handler accepts an int only; text holding digits is not converted.
  EXPECT_THROW(grade.OnExpAdd(wrong), std::bad_any_cast);
}

TEST_F(ProgressTest, SettersTakeAnyValueAndAlwaysStoreAndAnnounce) {
  CurrencyMgr& gold = CurrencyMgr::Instance();
  gold.Init();
  gold.SetGold(300);
  // Repeating 300 still adds a line, with change 0; −20 then gives −20 − 300 = −320.
  gold.SetGold(300);
  gold.SetGold(-20);
  EXPECT_EQ(prefs().GetInt("Gold", 0), -20);
  GradeMgr::Instance().Init();
  GradeMgr::Instance().SetCurGrade(0);
  // Grade 0 is accepted and needs 100 × 0 + 100.
  EXPECT_EQ(GradeMgr::Instance().MaxExp(), 100);
  // Extreme values still give a defined change.
  gold.SetGold(INT_MAX);
  // The true difference, −4294967295, does not fit in 32 bits and wraps to 1; the set before it
  // wraps 2147483667 to −2147483629.
  gold.SetGold(INT_MIN);
  EXPECT_EQ(bus_.lines, (Lines{"GoldChange 300 300", "GoldChange 0 300", "GoldChange -320 -20",
                               "GradeChange -1 0", "GoldChange -2147483629 2147483647",
                               "GoldChange 1 -2147483648"}));
}

TEST_F(ProgressTest, TheBestScoreIsReplacedAsGivenAndAnnouncedAsATaskCounter) {
  ScoreMgr& score = ScoreMgr::Instance();
  // Seeded before Init, which is where the manager reads the stored value.
  prefs().SetInt("BestScore", 80);
  score.Init();
  EXPECT_EQ(score.BestScore(), 80);
  // A lower score replaces the 80; no comparison is made.
  score.SetBestScore(30);
  EXPECT_EQ(prefs().GetInt("BestScore", 0), 30);
  score.SetScore(12);
  // 5 − 12 = −7: the change may be negative.
  score.SetScore(5);
  EXPECT_FALSE(prefs().HasKey("Score"));
  EXPECT_EQ(bus_.lines,
            (Lines{"TaskValueChange BestScore", "ScoreChange 12 12", "ScoreChange -7 5"}));
}

TEST_F(ProgressTest, SwitchesAreReadFromTheStoreEachTime) {
  SettingsMgr& settings = SettingsMgr::Instance();
  settings.SetOpenMusic(false);
  EXPECT_FALSE(settings.OpenMusic());
  EXPECT_TRUE(settings.OpenVirate());
  // Written past the manager, and still seen by its next read because it holds no copy.
  prefs().SetInt("OpenVirate", 2);  // anything but 1 is off
  EXPECT_FALSE(settings.OpenVirate());
  EXPECT_TRUE(bus_.lines.empty());
}

}  // namespace
}  // namespace game
