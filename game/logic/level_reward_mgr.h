#pragma once
// LevelRewardMgr: what the level in play is worth. It scores the level live (ScoreMgr.Score, one
// ScoreChange per change), and when the level ends it stores what the level earned:
//
//   enemy down             30 points
//   bullet on the shield    5 points
//   level won             100 points, and 10 more for every whole second under 30 s
//                         from the level's start to the last kill
//   a won level pays       1 gold for every 5 points, and 100 experience
//   any finished level     sets the best score when it beats it (a lost one too)
//
// A level starts at boot and at every restart (GameTimes + 1; a restart after the hero died also
// counts ReliveTimes + 1). It is won at the last kill and paid when LevelComplete follows; a
// restart in between starts a new level, and the LevelComplete that arrives in it pays nothing.
// It is lost when the hero dies before the last kill. A level ends once: what happens after its
// end (a second LevelComplete, a bullet on a dead hero) counts for nothing.
//
// Everything a level's end grants (gold, grade, GradeNum, best score, the tasks these complete
// and the shop items those unlock) is one commit: after a kill at any moment the save holds all
// of it or none. A commit the store refuses (full disk, locked save) grants nothing; the store
// logs that once and the result says so. Experience is not stored, as the grade manager keeps it.
//
// It lives on an object of its World, kept across scene loads, so a new World starts it afresh.

#include "engine/core/delegate_list.h"
#include "game/framework/broadcast_call_back.h"
#include "game/framework/singleton_component.h"

namespace game {

// What a finished level earned, for the end-of-level panel.
struct LevelResult {
  bool won = false;
  int score = 0;
  int bestScore = 0;  // the best score after this level
  bool newBest = false;
  int gold = 0;  // gold and experience granted
  int exp = 0;
  bool stored = true;  // false: the save refused the commit and nothing was granted
};

class LevelRewardMgr : public SingletonComponent<LevelRewardMgr> {
 public:
  static constexpr int EnemyDownPoints = 30;
  static constexpr int ShieldHitPoints = 5;
  static constexpr int WinPoints = 100;
  static constexpr int QuickWinSeconds = 30;
  static constexpr int QuickWinPointsPerSecond = 10;
  static constexpr int PointsPerGold = 5;
  static constexpr int WinExp = 100;

  enum class Phase { Playing, Won, Lost, Paid };

  // Called after the other progression managers: registers the bus handlers and starts the
  // first level.
  void Init();
  void Clear();

  // Battle hooks. `last`: this kill was the level's last.
  void OnEnemyDown(bool last);
  void OnHeroDown();
  // Bus handlers.
  void OnHitShield(Args& objs);
  void OnLevelComplete(Args& objs);
  void OnRestart(Args& objs);

  Phase phase() const { return m_phase; }
  const LevelResult& lastResult() const { return m_result; }
  // Called once each time a level ends (won and paid, or lost), after its commit.
  engine::DelegateList<> onLevelEnd;

  // The bonus for a win `seconds` after the level's start.
  static int QuickWinBonus(double seconds);

 private:
  void StartLevel(bool afterDeath);
  void AddPoints(int points);
  void Finish(bool won);
  double Now() const;

  Phase m_phase = Phase::Playing;
  double m_startTime = 0;
  double m_winTime = 0;
  LevelResult m_result;
};

}  // namespace game
