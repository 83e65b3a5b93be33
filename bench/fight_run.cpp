#include "bench/fight_run.h"

#include "app/game_components.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/object_builder.h"
#include "engine/core/world_hash.h"
#include "engine/render/camera.h"
#include "game/battle/player_ctrl.h"
#include "game/boot/game_state_mgr.h"
#include "game/framework/object_pool.h"
#include "game/framework/send.h"

namespace bench {
namespace {

// The two points the hero rushes between, and how long each hold and rush lasts.
const engine::Vec3 kPoints[] = {{0, 0, -3}, {0, 0, -6}};
constexpr long kCycle = 90;
constexpr long kRelease = 60;

size_t CountObjects(const engine::SceneObject& o) {
  size_t n = 1;
  for (auto& ch : o.children()) n += CountObjects(*ch);
  return n;
}

}  // namespace

FightRun::FightRun(const std::string& scene)
    : stage_(engine::Stage::Options{.extraAssetDirs = {SR_GENERATED_ASSETS},
                                    .seed = 3,
                                    .setup = [](engine::World& w) {
        app::RegisterGameComponents(engine::ComponentRegistry::Of(w));
      }}),
      scene_(scene) {}

int FightRun::Boot() {
  if (!engine::LoadScene(stage_.world(), scene_)) return -1;
  int frames = 0;
  while (game::GameStateMgr::Instance().curState != game::GameState::Main) {
    if (++frames > 600) return -1;
    stage_.Tick();
  }
  booted_ = true;
  game::PlayerCtrl::Instance()->isMoveToTarget = true;
  return frames;
}

void FightRun::Frame() {
  game::PlayerCtrl* hero = game::PlayerCtrl::Instance();
  long phase = frame_ % kCycle;
  if (phase == 0 && (hero->state == game::PlayerState::Dead ||
                     hero->state == game::PlayerState::Victory))
    game::Send::SendMsg(game::SendType::Restart);
  engine::Camera* camera = engine::Camera::Main(stage_.world());
  engine::Vec3 target = kPoints[(frame_ / kCycle) % 2];
  engine::Vec2 screen(camera->WorldToScreenPoint(target));
  if (phase == 0) stage_.Press(screen);
  if (phase == 30) stage_.Drag(screen + engine::Vec2(4, 0));
  if (phase == kRelease) stage_.Release(screen);
  stage_.Tick();
  ++frame_;
}

size_t FightRun::objectCount() {
  size_t n = 0;
  for (engine::Scene* scene : stage_.world().scenes())
    for (auto& root : scene->roots()) n += CountObjects(*root);
  return n;
}

uint64_t FightRun::stateHash() { return engine::HashWorld(stage_.world()); }

uint64_t FightRun::playHash() {
  engine::Transform* pool = game::ObjectPool::Instance().PoolTrans();
  return engine::HashWorld(stage_.world(), pool ? &pool->object() : nullptr);
}

}  // namespace bench
