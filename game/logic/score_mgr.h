#pragma once
// ScoreMgr: the score of the current game (not kept) and the best score, kept under the
// task-type key "BestScore", which best-score tasks watch too.

#include "game/framework/singleton.h"

namespace game {

class ScoreMgr : public Singleton<ScoreMgr> {
 public:
  void Init();
  void Clear() {}

  int Score() const { return m_score; }
  // Sends SendType::ScoreChange [change, new score].
  void SetScore(int value);
  int BestScore() const { return m_bestScore; }
  // Stores the value as given (whether it is a new best is the caller's call) and sends
  // SendType::TaskValueChange [TaskType::BestScore].
  // False, with nothing changed and nothing sent, when it could not be stored.
  bool SetBestScore(int value);
  // Takes in a best score that a larger commit (a level's reward) has already stored, and
  // announces it as SetBestScore does.
  void OnBestScoreStored(int value);

 private:
  int m_score = 0;
  int m_bestScore = 0;
};

}  // namespace game
