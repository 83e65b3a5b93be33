// The level's score and what its end earns: the scoring table, the one commit of a level's
// reward, the counters of level starts and restarts after a death, and a save that refuses.

#include "game/logic/level_reward_mgr.h"

#include <utility>

#include "game/logic/currency_mgr.h"
#include "game/logic/grade_mgr.h"
#include "game/logic/local_save.h"
#include "game/logic/logic_test_kit.h"
#include "game/logic/progression_boot.h"
#include "game/logic/score_mgr.h"
#include "game/logic/shop_mgr.h"
#include "game/logic/sign_mgr.h"
#include "game/logic/task_mgr.h"

namespace game {
namespace {

using engine::LogLevel;
using Lines = std::vector<std::string>;
using testkit::AddShop;
using testkit::AddTask;
using testkit::RefusingPrefs;

class LevelRewardTest : public testkit::LogicTest {
 protected:
  LevelRewardTest() {
    store_ = UseRefusingPrefs();
    AddTask(3, TaskType::BestScore, 50);
    AddTask(5, TaskType::BestScore, 300);
    AddTask(6, TaskType::GradeNum, 3);
    AddTask(7, TaskType::ReliveTimes, 1);
    AddShop(0, UnLockType::None, 0);
    AddShop(5, UnLockType::Task, 5);
    // A day of its own: the sign-in's clock outlives the test that set it.
    SignMgr::Instance().today = [] { return SignDate::Date{std::chrono::year(2027) / 1 / 4}; };
    InitProgression();
    rewards().Init();
  }
  LevelRewardMgr& rewards() { return *LevelRewardMgr::Instance(); }
  void Wait(double seconds) { stage_.Tick(static_cast<int>(seconds * 60 + 0.5)); }
  // `kills` enemies of four down, the last of them `seconds` after the level's start.
  void Kill(int kills, double seconds) {
    Wait(seconds);
    for (int i = 1; i <= kills; ++i) rewards().OnEnemyDown(i == 4);
  }
  void Send(SendType type) { Send::SendMsg(type); }
  // A level won by four kills after `seconds`, paid when LevelComplete follows.
  void Win(double seconds) {
    Kill(4, seconds);
    Wait(0.5);
    Send(SendType::LevelComplete);
  }
  int Stored(const char* key) { return LocalSave::GetInt(key, 0); }

  RefusingPrefs* store_ = nullptr;
};

TEST_F(LevelRewardTest, AWonLevelIsScoredLiveAndPaidInOneCommit) {
  testkit::BusRecorder bus{SendType::ScoreChange,  SendType::TaskValueChange,
                           SendType::TaskComplete, SendType::UnLockItemSuccess,
                           SendType::GoldChange,   SendType::GradeChange,
                           SendType::ExpChange};
  Send(SendType::HitShield);
  Kill(4, 5.5);
  Send(SendType::HitShield);  // after the last kill: the level is over
  Wait(0.5);
  int commits = store_->commits;
  Send(SendType::LevelComplete);

  // 4 × 30 + 5, then 100 and (30 − 5) × 10 for a win 5.5 s in: 475 points, 95 gold.
  EXPECT_EQ(bus.lines,
            (Lines{"ScoreChange 5 5", "ScoreChange 30 35", "ScoreChange 30 65", "ScoreChange 30 95",
                   "ScoreChange 30 125", "ScoreChange 350 475",
                   // The tasks and the shop hear of the best score first.
                   "TaskComplete 3", "UnLockItemSuccess CanUse", "TaskComplete 5",
                   "TaskValueChange BestScore", "GoldChange 95 95", "ExpChange 100 100 200"}));
  EXPECT_EQ(store_->commits, commits + 1);
  EXPECT_EQ(Stored("Gold"), 95);
  EXPECT_EQ(Stored("BestScore"), 475);
  EXPECT_EQ(Stored("TaskComplete5"), 1);
  EXPECT_EQ(Stored("UnLockItemId5"), 1);
  EXPECT_EQ(ShopMgr::Instance().GetItemInfo(5)->itemState, ShopItemState::CanUse);
  const LevelResult& r = rewards().lastResult();
  EXPECT_TRUE(r.won && r.newBest && r.stored);
  EXPECT_EQ(std::make_pair(r.score, r.bestScore), std::make_pair(475, 475));
  EXPECT_EQ(std::make_pair(r.gold, r.exp), std::make_pair(95, 100));

  // Paid once: a second LevelComplete of the same level (the R key's replay of the ending)
  // brings nothing.
  bus.lines.clear();
  Send(SendType::LevelComplete);
  EXPECT_TRUE(bus.lines.empty());
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 95);
}

TEST_F(LevelRewardTest, TheQuickWinBonusCountsWholeSecondsUnderThirty) {
  const std::pair<double, int> cases[] = {{0, 300}, {0.99, 300}, {9.7, 210}, {29.99, 10},
                                          {30, 0},  {95, 0},     {-1, 300}};
  for (auto [seconds, bonus] : cases)
    EXPECT_EQ(LevelRewardMgr::QuickWinBonus(seconds), bonus) << seconds << " s";
}

// 100 experience a win against 100 × grade + 100 needed: grade 2 after 2 wins, 3 after 5, 4
// after 9, and the tenth leaves 100 of the 500 that grade 4 needs.
TEST_F(LevelRewardTest, TenWinsInARowReachGradeFour) {
  testkit::BusRecorder bus{SendType::GradeChange};
  for (int i = 0; i < 10; ++i) {
    Win(20.5);
    Send(SendType::Restart);
  }
  EXPECT_EQ(bus.lines, (Lines{"GradeChange 1 2", "GradeChange 1 3", "GradeChange 1 4"}));
  GradeMgr& grades = GradeMgr::Instance();
  EXPECT_EQ(grades.CurGrade(), 4);
  EXPECT_EQ(std::make_pair(grades.CurExp(), grades.MaxExp()), std::make_pair(100, 500));
  EXPECT_EQ(Stored("Grade"), 4);
  EXPECT_EQ(Stored("GradeNum"), 4);
  EXPECT_EQ(Stored("TaskComplete6"), 1);
  // 4 × 30 + 100 + 100: 320 points and 64 gold a win.
  EXPECT_EQ(Stored("Gold"), 640);
  EXPECT_EQ(Stored("GameTimes"), 11);  // the boot's level and ten restarts
  EXPECT_EQ(Stored("ReliveTimes"), 0);
}

TEST_F(LevelRewardTest, ARestartBeforeThePaymentPaysNothingForThatLevel) {
  Kill(4, 3);
  EXPECT_EQ(rewards().phase(), LevelRewardMgr::Phase::Won);
  Send(SendType::Restart);
  EXPECT_EQ(ScoreMgr::Instance().Score(), 0);
  Wait(0.5);
  Send(SendType::LevelComplete);  // the old level's, arriving in the new one
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
  EXPECT_EQ(Stored("BestScore"), 0);
  EXPECT_EQ(rewards().phase(), LevelRewardMgr::Phase::Playing);
  EXPECT_EQ(Stored("GameTimes"), 2);
}

TEST_F(LevelRewardTest, ADeathEndsTheLevelWithItsBestScoreOnlyAndTheNextRestartIsARelive) {
  testkit::BusRecorder bus{SendType::GoldChange, SendType::ExpChange, SendType::TaskComplete};
  Kill(2, 1);
  Send(SendType::HitShield);
  rewards().OnHeroDown();
  Send(SendType::HitShield);  // on a dead hero
  rewards().OnEnemyDown(false);
  EXPECT_EQ(ScoreMgr::Instance().Score(), 65);
  EXPECT_EQ(Stored("BestScore"), 65);
  EXPECT_EQ(bus.lines, Lines{"TaskComplete 3"});
  const LevelResult& r = rewards().lastResult();
  EXPECT_TRUE(!r.won && r.newBest && r.stored);
  EXPECT_EQ(r.gold + r.exp, 0);

  Send(SendType::Restart);
  EXPECT_EQ(Stored("ReliveTimes"), 1);
  EXPECT_EQ(Stored("TaskComplete7"), 1);
  Send(SendType::Restart);  // from a level in play: no relive
  EXPECT_EQ(Stored("ReliveTimes"), 1);
  EXPECT_EQ(Stored("GameTimes"), 3);

  // A lower score later leaves the best as it was.
  Kill(1, 1);
  rewards().OnHeroDown();
  EXPECT_FALSE(rewards().lastResult().newBest);
  EXPECT_EQ(Stored("BestScore"), 65);
}

TEST_F(LevelRewardTest, ASaveThatRefusesTheRewardGrantsNothingAndSaysSoOnce) {
  testkit::BusRecorder bus{SendType::GoldChange, SendType::ExpChange, SendType::GradeChange,
                           SendType::TaskValueChange, SendType::TaskComplete};
  store_->refusing = true;
  Win(4.5);
  EXPECT_TRUE(bus.lines.empty());
  // One line for the burst.
  EXPECT_EQ(log().Texts(LogLevel::Error),
            Lines{"Preferences: could not write \"\": the in-memory store refuses writes"});
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
  EXPECT_EQ(ScoreMgr::Instance().BestScore(), 0);
  EXPECT_EQ(GradeMgr::Instance().CurExp(), 0);
  const LevelResult& r = rewards().lastResult();
  EXPECT_FALSE(r.stored);
  EXPECT_EQ(r.gold + r.exp + r.bestScore, 0);

  store_->refusing = false;
  Send(SendType::Restart);
  Win(4.5);
  EXPECT_TRUE(rewards().lastResult().stored);
  EXPECT_EQ(Stored("Gold"), 96);  // 4 × 30 + 100 + 260 = 480 points
  EXPECT_EQ(Stored("BestScore"), 480);
  EXPECT_EQ(GradeMgr::Instance().CurExp(), 100);
}

}  // namespace
}  // namespace game
