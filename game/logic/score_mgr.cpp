#include "game/logic/score_mgr.h"

#include "game/framework/send.h"
#include "game/logic/local_save.h"
#include "game/logic/wrapping_int.h"
#include "game/refdata/task_type.h"

namespace game {

void ScoreMgr::Init() {
  // The score belongs to the run: a new World (a test after another) starts from 0 as well.
  m_score = 0;
  m_bestScore = LocalSave::GetInt(TaskType::BestScore, 0);
}

void ScoreMgr::SetScore(int value) {
  int old = m_score;
  m_score = value;
  Send::SendMsg(SendType::ScoreChange, {WrappingSub(value, old), value});
}

bool ScoreMgr::SetBestScore(int value) {
  if (!LocalSave::SetInt(TaskType::BestScore, value)) return false;
  OnBestScoreStored(value);
  return true;
}

void ScoreMgr::OnBestScoreStored(int value) {
  m_bestScore = value;
  Send::SendMsg(SendType::TaskValueChange, {TaskType::BestScore});
}

}  // namespace game
