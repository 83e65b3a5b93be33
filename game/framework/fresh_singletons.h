#pragma once
// For tests: the process-wide state that outlives a test's World when several tests share one
// process (a test program run without ctest) put back as a new process finds it: the bus without
// handlers and tracing, the window manager without windows, no game state, empty tables.
// Part of game_boot, the library above every module whose singletons it resets.

#include "game/framework/feedback_mgr.h"
#include "game/framework/game_state_mgr.h"
#include "game/framework/send.h"
#include "game/refdata/ref_shop.h"
#include "game/refdata/ref_sign.h"
#include "game/refdata/ref_task.h"
#include "game/ui/window_mgr.h"

namespace game {

inline void ResetSingletons() {
  Send::Instance().broadcastTable.clear();
  Send::Instance().trace = false;
  FeedbackMgr::Instance().Reset();
  WindowMgr::Instance().allList.clear();
  WindowMgr::Instance().openList.clear();
  GameStateMgr::Instance().curState = GameState::None;
  RefSign::cacheMap.clear();
  RefShop::cacheMap.clear();
  RefTask::cacheMap.clear();
}

}  // namespace game
