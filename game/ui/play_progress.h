#pragma once
// InitPlayProgress: at boot, once the progression managers have started, connects play to them:
// the level's score and rewards (LevelRewardMgr) hear of enemies and the hero going down from
// the battle, and the hero's shields wear the shop item in use (HeroShieldLook).

namespace game {

void InitPlayProgress();

}  // namespace game
