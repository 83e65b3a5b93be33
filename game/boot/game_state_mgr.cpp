/*
 * Moves the game from one state to another and opens the screen that belongs to it. Both state
 * fields are updated first, so the windows closed and opened by a switch already see the new
 * state.
 */
#include "game/boot/game_state_mgr.h"

#include <string>

#include "engine/core/log.h"
#include "game/battle/battle_mgr.h"
#include "game/ui/window_mgr.h"

namespace game {

void GameStateMgr::SwitchState(GameState state) {
  if (state == curState) engine::Log::Error("The Same State, Please Check Code");
  preState = curState;
  curState = state;
  // Closing must come before opening, or this loop could take the new screen down again.
  for (int group = 0; group < kGameStateCount; ++group)
    WindowMgr::Instance().CloseGroupWindow(group);
  OpenScreen(curState);
}

void GameStateMgr::OpenScreen(GameState state) {
  WindowMgr& windows = WindowMgr::Instance();
  switch (state) {
    case GameState::None:
      return;
    case GameState::Loading:
      windows.OpenWindow("LoadingWindow");
      return;
    case GameState::Main:
      windows.OpenWindow("MainWindow");
      return;
    case GameState::Battle:
      windows.OpenWindow("BattleWindow");
      BattleMgr::Instance().StartBattle();
      return;
    case GameState::GameOver:
      windows.OpenWindow("GameOverWindow");
      return;
  }
  // Each case returns, so only a value outside the enumerators gets here.
  engine::Log::Error("Undefined:" + std::to_string(static_cast<int32_t>(state)));
}

}  // namespace game
