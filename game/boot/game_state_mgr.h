#pragma once
// GameStateMgr: switches the game's state. A switch closes the windows of the groups 0 to 4 and
// opens the screen of the new state: Loading -> LoadingWindow, Main -> MainWindow, Battle ->
// BattleWindow (then the battle starts), GameOver -> GameOverWindow, None -> nothing.

#include "game/boot/game_state.h"
#include "game/framework/singleton.h"

namespace game {

class GameStateMgr : public Singleton<GameStateMgr> {
 public:
  GameState curState = GameState::None;

  // Switching to the current state is reported and carried out all the same: its screen closes
  // and opens anew.
  void SwitchState(GameState state);
  GameState previousState() const { return preState; }

  void Init() {}
  void Clear() {}

 private:
  void OpenScreen(GameState state);

  GameState preState = GameState::None;
};

}  // namespace game
