#pragma once
// The battle. So far its hooks: BattleMgr (started by the battle state) and PlayerMgr, with
// BattleState.

#include "game/battle/battle_mgr.h"
#include "game/battle/battle_state.h"
#include "game/battle/player_mgr.h"
