#include "game/logic/progression_boot.h"

#include "game/logic/currency_mgr.h"
#include "game/logic/grade_mgr.h"
#include "game/logic/score_mgr.h"
#include "game/logic/shop_mgr.h"
#include "game/logic/sign_mgr.h"
#include "game/logic/task_mgr.h"

namespace game {

void InitProgression() {
  GradeMgr::Instance().Init();
  CurrencyMgr::Instance().Init();
  ScoreMgr::Instance().Init();
  // The shop listens for completed tasks before the task list is built, so that a task already
  // complete at boot unlocks its items at once.
  ShopMgr::Instance().Init();
  TaskMgr::Instance().Init();
  // Items of tasks that were finished before their unlock was stored, or before a table row
  // named them, are unlocked now.
  ShopMgr::Instance().UnLockFinishedTasks();
  SignMgr::Instance().Init();
}

}  // namespace game
