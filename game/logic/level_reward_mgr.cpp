/*
 * Carries a level from Playing to Won and Paid, or to Lost, driven by battle hooks and bus
 * messages. The phase decides which of these still count, so late or repeated events fall through.
 * Points go to the score manager as they are earned. Finish then works out the whole reward
 * without touching the managers, commits it as one batch, and only afterwards lets each manager
 * take in and announce its part.
 */
#include "game/logic/level_reward_mgr.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/platform/prefs.h"
#include "game/framework/send.h"
#include "game/logic/currency_mgr.h"
#include "game/logic/grade_mgr.h"
#include "game/logic/local_save.h"
#include "game/logic/score_mgr.h"
#include "game/logic/task_mgr.h"
#include "game/logic/wrapping_int.h"

namespace game {

void LevelRewardMgr::Init() {
  world().KeepAcrossLoads(object());
  Send::RegisterMsg(SendType::HitShield, BroadcastCallBack::Of<&LevelRewardMgr::OnHitShield>(this));
  Send::RegisterMsg(SendType::LevelComplete,
                    BroadcastCallBack::Of<&LevelRewardMgr::OnLevelComplete>(this));
  Send::RegisterMsg(SendType::Restart, BroadcastCallBack::Of<&LevelRewardMgr::OnRestart>(this));
  // GradeNum follows the grade; a save from before it did catches up here.
  int grade = GradeMgr::Instance().CurGrade();
  if (LocalSave::GetInt(TaskType::GradeNum, 0) != grade)
    TaskMgr::Instance().TaskValueChange(TaskType::GradeNum, grade);
  // Comes last because it already changes the score and the task counters, which the other
  // managers must be ready for.
  StartLevel(false);
}

void LevelRewardMgr::Clear() {
  Send::UnregisterMsg(SendType::HitShield,
                      BroadcastCallBack::Of<&LevelRewardMgr::OnHitShield>(this));
  Send::UnregisterMsg(SendType::LevelComplete,
                      BroadcastCallBack::Of<&LevelRewardMgr::OnLevelComplete>(this));
  Send::UnregisterMsg(SendType::Restart, BroadcastCallBack::Of<&LevelRewardMgr::OnRestart>(this));
}

double LevelRewardMgr::Now() const { return world().time().time; }

int LevelRewardMgr::QuickWinBonus(double seconds) {
  // Part seconds are dropped in the player's favour: 12.7 s counts as 12 and gives (30 - 12) × 10
  // = 180. A negative time counts as 0 and gives the full 300.
  double whole = std::floor(std::max(seconds, 0.0));
  // Returning here also keeps the cast below within the range of int for very long levels.
  if (whole >= QuickWinSeconds) return 0;
  return (QuickWinSeconds - static_cast<int>(whole)) * QuickWinPointsPerSecond;
}

void LevelRewardMgr::StartLevel(bool afterDeath) {
  m_phase = Phase::Playing;
  m_startTime = Now();
  m_winTime = 0;
  ScoreMgr& scores = ScoreMgr::Instance();
  // A score already at 0 is left alone, which spares a needless ScoreChange.
  if (scores.Score() != 0) scores.SetScore(0);
  // The counters of a start go together; a start that cannot be stored is simply not counted.
  TaskMgr& tasks = TaskMgr::Instance();
  engine::PrefsBatch batch;
  tasks.AddValue(TaskType::GameTimes, SaturatingAdd(LocalSave::GetInt(TaskType::GameTimes, 0), 1),
                 batch);
  if (afterDeath)
    tasks.AddValue(TaskType::ReliveTimes,
                   SaturatingAdd(LocalSave::GetInt(TaskType::ReliveTimes, 0), 1), batch);
  // Phase, clock and score are already reset, so the level is played even when its counters are
  // not stored; only the announcements are skipped.
  if (!LocalSave::Commit(batch)) return;
  tasks.AnnounceValue(TaskType::GameTimes);
  if (afterDeath) tasks.AnnounceValue(TaskType::ReliveTimes);
}

void LevelRewardMgr::AddPoints(int points) {
  ScoreMgr& scores = ScoreMgr::Instance();
  scores.SetScore(SaturatingAdd(scores.Score(), points));
}

void LevelRewardMgr::OnEnemyDown(bool last) {
  if (m_phase != Phase::Playing) return;
  AddPoints(EnemyDownPoints);
  if (!last) return;
  // The points of the last kill were added above; from here on shield hits and a hero's death no
  // longer count. The time is taken now, so waiting for LevelComplete costs no bonus.
  m_phase = Phase::Won;
  m_winTime = Now();
}

void LevelRewardMgr::OnHeroDown() {
  if (m_phase != Phase::Playing) return;
  // Leaves Playing before Finish calls out to listeners, so a further hit reported meanwhile
  // cannot end the level twice.
  m_phase = Phase::Lost;
  Finish(false);
}

void LevelRewardMgr::OnHitShield(Args&) {
  if (m_phase == Phase::Playing) AddPoints(ShieldHitPoints);
}

void LevelRewardMgr::OnLevelComplete(Args&) {
  // Only the level whose last kill this is gets paid, and only once.
  if (m_phase != Phase::Won) return;
  m_phase = Phase::Paid;
  AddPoints(WinPoints + QuickWinBonus(m_winTime - m_startTime));
  Finish(true);
}

// The phase is read before StartLevel resets it to Playing. Only a restart from Lost counts as a
// revival.
void LevelRewardMgr::OnRestart(Args&) { StartLevel(m_phase == Phase::Lost); }

void LevelRewardMgr::Finish(bool won) {
  ScoreMgr& scores = ScoreMgr::Instance();
  CurrencyMgr& currency = CurrencyMgr::Instance();
  GradeMgr& grades = GradeMgr::Instance();
  TaskMgr& tasks = TaskMgr::Instance();

  LevelResult result;
  result.won = won;
  result.score = scores.Score();
  // Compared before the best score is updated; equalling it is not a new best.
  result.newBest = result.score > scores.BestScore();
  // Whole gold only: 343 points pay 68, and the remaining 3 are lost.
  int earnedGold = won ? result.score / PointsPerGold : 0;
  int earnedExp = won ? WinExp : 0;
  int gold = currency.GoldPlus(earnedGold);
  int exp = SaturatingAdd(grades.CurExp(), earnedExp);
  // A second win at grade 1 brings the experience from 100 to 200, which meets the requirement of
  // 200 and gives grade 2.
  int grade = won ? grades.GradeAfterExp(exp) : grades.CurGrade();
  bool gradeUp = grade != grades.CurGrade();

  engine::PrefsBatch batch;
  if (won) batch.SetInt(CurrencyMgr::GOLD, gold);
  if (gradeUp) {
    batch.SetInt(GradeMgr::GRADE, grade);
    tasks.AddValue(TaskType::GradeNum, grade, batch);
  }
  if (result.newBest) tasks.AddValue(TaskType::BestScore, result.score, batch);

  // On refusal the result keeps its zero gold and experience, and listeners are still told that
  // the level ended. The phase stays at its end, so the reward is not tried again.
  if (!LocalSave::Commit(batch)) {
    result.stored = false;
    result.newBest = false;
    result.bestScore = scores.BestScore();
    m_result = result;
    onLevelEnd.Invoke();
    return;
  }
  // Stored: the managers take it in, each announcing as its own setter would.
  if (result.newBest) scores.OnBestScoreStored(result.score);
  if (won) {
    currency.OnGoldStored(gold);
    // Works out the rise anew from the same experience, so grade and experience must not change
    // between GradeAfterExp and this call, or the announced grade would differ from the stored
    // one.
    grades.OnExpStored(exp);
    if (gradeUp) tasks.AnnounceValue(TaskType::GradeNum);
  }
  result.bestScore = scores.BestScore();
  result.gold = earnedGold;
  result.exp = earnedExp;
  // Set before the listeners run, since they read the outcome through lastResult.
  m_result = result;
  onLevelEnd.Invoke();
}

}  // namespace game
