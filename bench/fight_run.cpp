#include "bench/fight_run.h"

#include <optional>

#include "app/game_components.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/object_builder.h"
#include "engine/core/world_hash.h"
#include "engine/render/camera.h"
#include "engine/ui/input_script.h"
#include "game/battle/enemy.h"
#include "game/battle/enemy_mgr.h"
#include "game/battle/player_ctrl.h"
#include "game/boot/game_state_mgr.h"
#include "game/framework/object_pool.h"
#include "game/framework/send.h"

namespace bench {
namespace {

// The two points the hero rushes between, and how long each hold and rush lasts; every
// kHuntEvery-th rush goes through the nearest living enemy instead, which falls.
const engine::Vec3 kPoints[] = {{0, 0, -3}, {0, 0, -6}};
constexpr long kCycle = 90;
constexpr long kRelease = 60;
constexpr long kHuntEvery = 3;

// Where the hero rushes to bring down the living enemy nearest to it, if there is one: a little
// beyond it, so that the run goes through.
std::optional<engine::Vec3> Prey(const engine::Vec3& hero) {
  game::EnemyMgr* group = game::EnemyMgr::Instance();
  if (!group) return std::nullopt;
  std::optional<engine::Vec3> best;
  float bestDistance = 0;
  for (const auto& enemy : group->enemies) {
    if (!enemy || enemy->state == game::EnemyState::Dead) continue;
    engine::Vec3 at = enemy->transform().position();
    float d = glm::distance(at, hero);
    if (!best || d < bestDistance) best = at, bestDistance = d;
  }
  if (best && bestDistance > 1e-3f) *best += (*best - hero) / bestDistance * 1.5f;
  return best;
}

size_t CountObjects(const engine::SceneObject& o) {
  size_t n = 1;
  for (auto& ch : o.children()) n += CountObjects(*ch);
  return n;
}

}  // namespace

FightRun::FightRun(const std::string& scene)
    : stage_(engine::Stage::Options{.extraAssetDirs = {SR_GENERATED_ASSETS},
                                    .seed = 3,
                                    .setup =
                                        [](engine::World& w) {
                                          app::RegisterGameComponents(
                                              engine::ComponentRegistry::Of(w));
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
  // The buttons are clicked as an input file's `click` lines click them.
  input_ = engine::InputScript::Install(stage_.world(), engine::InputScript::Script{});
  return frames;
}

void FightRun::Frame() {
  game::PlayerCtrl* hero = game::PlayerCtrl::Instance();
  long phase = frame_ % kCycle;
  long cycle = frame_ / kCycle;
  // A fallen hero restarts the level with RESTART, a winner with END.
  if (phase == 0 && hero->state == game::PlayerState::Dead) input_->Click("btnRestart");
  if (phase == 0 && hero->state == game::PlayerState::Victory) input_->Click("btnEnd");
  engine::Camera* camera = engine::Camera::Main(stage_.world());
  if (phase == 0) {
    std::optional<engine::Vec3> prey;
    if (cycle % kHuntEvery == kHuntEvery - 1) prey = Prey(hero->transform().position());
    target_ = prey ? *prey : kPoints[cycle % 2];
    // A hunt holds the shield half as long and runs twice as far.
    release_ = prey ? kRelease / 2 : kRelease;
  }
  engine::Vec2 screen(camera->WorldToScreenPoint(target_));
  if (phase == 0) stage_.Press(screen);
  if (phase == release_ / 2) stage_.Drag(screen + engine::Vec2(4, 0));
  if (phase == release_) stage_.Release(screen);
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
  // Without a pool transform, no subtree is left out of the hash.
  engine::Transform* pool = game::ObjectPool::Instance().PoolTrans();
  return engine::HashWorld(stage_.world(), pool ? &pool->object() : nullptr);
}

}  // namespace bench
