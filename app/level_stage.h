#pragma once
// The shipped first level on the headless stage, booted like the game and played through the
// control surface: presses, drags and releases at the screen points of ground points, and
// counters of the bus messages the play causes.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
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
#include "game/boot/game_state_mgr.h"
#include "game/framework/send.h"

namespace app {

class LevelStage {
 public:
  explicit LevelStage(float dt = 1.0f / 60.0f, uint64_t seed = 3)
      : stage(engine::Stage::Options{.extraAssetDirs = {SR_GENERATED_ASSETS},
                                     .dt = dt,
                                     .seed = seed,
                                     .setup = [](engine::World& w) {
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
  void Press(const engine::Vec3& ground) { Pointer("down", Screen(ground)); }
  void Release(const engine::Vec3& ground) { Pointer("up", Screen(ground)); }
  void Wait(float seconds) { stage.Tick(Frames(seconds)); }

  // Raises the shield toward the point, holds it while the camera catches up, then releases and
  // waits for the run to end. The finger stays within a few units of the hero, on screen; the run
  // goes on past it.
  void HoldThenRush(const engine::Vec3& point, float holdSeconds) {
    constexpr float kReach = 5;
    engine::Vec3 at = hero().transform().position();
    engine::Vec3 finger =
        at + glm::normalize(point - at) * std::min(glm::distance(point, at), kReach);
    Press(finger);
    stage.Tick(Frames(holdSeconds));
    Release(finger);
    stage.Tick(2);
    stage.TickUntil([&] { return !hero().isMove; }, Frames(3));
  }

  // The input played so far, as an input file for `shieldrush --input`.
  const std::string& played() const { return played_; }
  // Writes it to $SR_RECORD_PLAYS/NAME.txt when that variable names a folder.
  void Record(const std::string& name, const std::string& comment) {
    const char* dir = std::getenv("SR_RECORD_PLAYS");
    if (!dir || !*dir) return;
    std::ofstream out(std::string(dir) + "/" + name + ".txt");
    out << comment << played_ << world().time().frameCount << " quit\n";
  }

  // Presses and releases at the centre of the visible button of that name, as a finger would.
  void Click(const std::string& name) {
    std::vector<engine::Canvas*> canvases = engine::UiSystem::Of(world()).DrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
      if ((*it)->space != engine::CanvasSpace::Screen) continue;
      std::optional<engine::Vec2> centre;
      engine::UiSystem::Walk(**it, [&](engine::SceneObject& o, const engine::UiBox& box, float) {
        engine::Button* b = o.Get<engine::Button>();
        if (o.name() == name && b && b->isActiveAndEnabled())
          centre = (*it)->ToScreen(box.center());
      });
      if (!centre) continue;
      stage.Press(*centre);
      stage.Release(*centre);
      played_ += std::to_string(world().time().frameCount) + " click " + name + "\n";
      return;
    }
    ADD_FAILURE() << "no visible button named " << name;
  }

  // Counts the messages of a type sent from now on.
  const int& Count(game::SendType type) {
    counters_.push_back(std::make_unique<int>(0));
    int* n = counters_.back().get();
    game::Send::RegisterMsg(type,
                            game::BroadcastCallBack::FromFunction([n](game::Args&) { ++*n; }));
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
  void Pointer(const char* kind, const engine::Vec2& at) {
    if (kind[0] == 'd')
      stage.Press(at);
    else
      stage.Release(at);
    played_ += fmt::format("{} {} {:.1f} {:.1f}\n", world().time().frameCount, kind, at.x, at.y);
  }

  std::string played_;
  std::vector<std::unique_ptr<int>> counters_;
  std::map<const game::Bullet*, bool> flying_;
};

}  // namespace app
