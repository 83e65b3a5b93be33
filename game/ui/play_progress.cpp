/*
 * Subscribes the reward manager to the battle's two down events before initialising it, then
 * initialises the shield look; the objects involved are all shared singletons.
 */
#include "game/ui/play_progress.h"

#include "game/battle/battle_mgr.h"
#include "game/logic/level_reward_mgr.h"
#include "game/ui/hero_shield_look.h"

namespace game {

void InitPlayProgress() {
  LevelRewardMgr* rewards = LevelRewardMgr::Instance();
  BattleMgr& battle = BattleMgr::Instance();
  battle.onEnemyDown.AddUnique(engine::Delegate<bool>::Of<&LevelRewardMgr::OnEnemyDown>(rewards));
  battle.onHeroDown.AddUnique(engine::Delegate<>::Of<&LevelRewardMgr::OnHeroDown>(rewards));
  rewards->Init();
  HeroShieldLook::Instance()->Init();
}

}  // namespace game
