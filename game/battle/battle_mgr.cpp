#include "game/battle/battle_mgr.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/tasks/routine.h"
#include "engine/tween/tweens.h"
#include "game/battle/enemy.h"
#include "game/battle/enemy_mgr.h"
#include "game/battle/player_mgr.h"
#include "game/framework/particle_mgr.h"

namespace game {

void BattleMgr::StartBattle() {
  PlayerMgr::Instance().StartBattle();
  state = BattleState::Game;
}

void BattleMgr::ReserveForLevel() {
  engine::World& world = engine::World::Get();
  size_t enemies = 0, bullets = 0;
  // Routines made and never started: going at the end, all at once, they leave their frames in
  // the routine frame pool.
  std::vector<engine::Routine> frames;
  // Looked up, not made: a level without enemies reserves nothing.
  if (EnemyMgr* group = world.FindActive<EnemyMgr>()) {
    frames.reserve(3 * group->enemies.size());
    for (const auto& enemy : group->enemies) {
      if (!enemy) continue;
      enemy->ReserveBullets();
      enemy->MakeRoutineFrames(frames);
      ++enemies;
      bullets += static_cast<size_t>(std::max(enemy->attackNumber, 0));
    }
    // Placed before they go idle, with no step between: they touch nothing, and their first
    // shot finds their physics made.
    engine::PhysicsWorld::Of(world).PlaceNow();
    for (const auto& enemy : group->enemies)
      if (enemy) enemy->ParkReservedBullets();
    // A bullet in flight is a root of the level's scene.
    if (engine::Scene* scene = group->object().scene()) scene->ReserveRoots(bullets);
  }
  // Each effect is set off by a bullet's burst or an enemy's death, so no more of one can play
  // at once; its template states how many do in a busy fight.
  ParticleMgr& effects = ParticleMgr::Instance();
  for (ParticleType type : kEffectTypes) effects.Reserve(type, bullets + enemies, frames);
  // The deaths' camera shakes, the victory turn and the windows' animations start from these.
  engine::tween::MakeSpares(world, 4);
}

}  // namespace game
