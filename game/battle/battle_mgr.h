#pragma once
// BattleMgr: the hook the game-state machine calls when it switches to the battle state.

#include "game/battle/battle_state.h"
#include "game/framework/singleton.h"

namespace game {

class BattleMgr : public Singleton<BattleMgr> {
 public:
  BattleState state = BattleState::Wait;

  void Init() {}
  void Clear() {}
  // The hero's battle hook first, then the state.
  void StartBattle();
};

}  // namespace game
