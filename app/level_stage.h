#pragma once
// The shipped first level on the headless stage, booted like the game and played through the
// control surface: presses, drags and releases at the screen points of ground points, and
// counters of the bus messages the play causes.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/object_builder.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/testing/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "game/battle/bullet.h"
#include "game/battle/enemy.h"
#include "game/battle/enemy_mgr.h"
#include "game/battle/player_ctrl.h"
#include "game/framework/game_state_mgr.h"
#include "game/framework/send.h"

namespace app {

class LevelStage {
 public:
  explicit LevelStage(float dt = 1.0f / 60.0f, uint64_t seed = 3)
      : stage(engine::Stage::Options{.dt = dt, .seed = seed, .setup = [](engine::World& w) {
                                       RegisterGameComponents(engine::ComponentRegistry::Of(w));
                                     }}) {}

  // Loads the first scene and runs the boot until the in-game screen is up.
  void Boot() {
    ASSERT_TRUE(engine::LoadScene(world(), "scenes/Main"));
    ASSERT_TRUE(stage.TickUntil(
        [] { return game::GameStateMgr::Instance().curState == game::GameState::Main; }));
  }

  engine::World& world() { return stage.world(); }
  float dt() { return world().time().deltaTime > 0 ? world().time().deltaTime : 1.0f / 60; }
  int Frames(float seconds) { return static_cast<int>(seconds / dt() + 0.5f); }
  game::PlayerCtrl& hero() { return *game::PlayerCtrl::Instance(); }
  game::EnemyMgr& enemies() { return *game::EnemyMgr::Instance(); }
  game::Enemy& enemy(int i) { return *enemies().enemies.at(i).get(); }

  // The screen point over a ground point, as the camera stands now.
  engine::Vec2 Screen(const engine::Vec3& ground) {
    return engine::Vec2(engine::Camera::Main(world())->WorldToScreenPoint(ground));
  }
  void Press(const engine::Vec3& ground) { stage.Press(Screen(ground)); }
  void Release(const engine::Vec3& ground) { stage.Release(Screen(ground)); }

  // Presses and releases at the centre of the visible button of that name, as a finger would.
  void Click(const std::string& name) {
    std::vector<engine::Canvas*> canvases = engine::UiSystem::Of(world()).DrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
      if ((*it)->space != engine::CanvasSpace::Screen) continue;
      std::optional<engine::Vec2> centre;
      engine::UiSystem::Walk(**it, [&](engine::SceneObject& o, const engine::UiBox& box, float) {
        engine::Button* b = o.Get<engine::Button>();
        if (o.name() == name && b && b->isActiveAndEnabled()) centre = (*it)->ToScreen(box.center());
      });
      if (!centre) continue;
      stage.Press(*centre);
      stage.Release(*centre);
      return;
    }
    ADD_FAILURE() << "no visible button named " << name;
  }

  // Presses at the ground point, lets the turn start, releases there and waits for the run to
  // end (at a wall, a crate or after `maxSeconds`).
  void RushToward(const engine::Vec3& point, float maxSeconds = 3) {
    engine::Vec2 screen = Screen(point);
    stage.Press(screen);
    stage.Tick(2);
    stage.Release(screen);
    stage.Tick(2);
    stage.TickUntil([this] { return !hero().isMove; }, Frames(maxSeconds));
  }

  // Counts the messages of a type sent from now on.
  const int& Count(game::SendType type) {
    counters_.push_back(std::make_unique<int>(0));
    int* n = counters_.back().get();
    game::Send::RegisterMsg(type, game::BroadcastCallBack::FromFunction([n](game::Args&) { ++*n; }));
    return *n;
  }

  // Ticks, counting the shots of the enemies: a bullet that has just started to fly.
  void TickCountingShots(int frames, int& shots) {
    for (int f = 0; f < frames; ++f) {
      stage.Tick();
      for (auto& e : enemies().enemies)
        for (auto* list : {&e->bullets, &e->bulletsPool})
          for (auto& b : *list) {
            if (!b) continue;
            bool flying = b->bulletState == game::BulletState::Fly;
            bool& was = flying_[b.get()];
            if (flying && !was) ++shots;
            was = flying;
          }
    }
  }

  // Shots counted by TickCountingShots that are still on their way.
  int InFlight() const {
    int n = 0;
    for (const auto& [bullet, flying] : flying_) n += flying ? 1 : 0;
    return n;
  }

  engine::Stage stage;

 private:
  std::vector<std::unique_ptr<int>> counters_;
  std::map<const game::Bullet*, bool> flying_;
};

}  // namespace app
