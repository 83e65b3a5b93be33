#include "game/battle/battle_mgr.h"

#include "game/battle/player_mgr.h"

namespace game {

void BattleMgr::StartBattle() {
  PlayerMgr::Instance().StartBattle();
  state = BattleState::Game;
}

}  // namespace game
