#pragma once
// BattleMgr: the hook the game-state machine calls when it switches to the battle state, and the
// battle's news for whoever keeps the score: an enemy down (true for the level's last) and the
// hero down.

#include "engine/core/delegate_list.h"
#include "game/battle/battle_state.h"
#include "game/framework/singleton.h"

namespace game {

class BattleMgr : public Singleton<BattleMgr> {
 public:
  BattleState state = BattleState::Wait;
  engine::DelegateList<bool> onEnemyDown;
  engine::DelegateList<> onHeroDown;

  void Init() {}
  void Clear() {}
  // Makes, while the level loads, what its actors can use at once in a fight: every enemy's
  // bullets and the pooled effects that bullets and deaths set off, so that play allocates none.
  void ReserveForLevel();
  // The hero's battle hook first, then the state.
  void StartBattle();
};

}  // namespace game
