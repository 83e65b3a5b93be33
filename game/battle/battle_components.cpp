/*
 * Hands the given registry the battle's component types, one Register call for each and nothing
 * else. A further component type needs its own line here before a template can name it.
 */
#include "game/battle/battle_components.h"

#include "engine/assets/component_registry.h"
#include "game/battle/box.h"
#include "game/battle/bullet.h"
#include "game/battle/camera_follow_proxy.h"
#include "game/battle/enemy.h"
#include "game/battle/enemy_mgr.h"
#include "game/battle/player_ctrl.h"
#include "game/battle/ray_proxy.h"
#include "game/battle/shield.h"

namespace game {

void RegisterBattleComponents(engine::ComponentRegistry& registry) {
  registry.Register<PlayerCtrl>();
  registry.Register<CameraFollowProxy>();
  registry.Register<Box>();
  registry.Register<RayProxy>();
  registry.Register<Shield>();
  registry.Register<Enemy>();
  registry.Register<EnemyMgr>();
  registry.Register<Bullet>();
}

}  // namespace game
