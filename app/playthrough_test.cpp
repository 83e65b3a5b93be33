// The first level played from the boot to the win through the control surface: the hero rushes
// each enemy in turn, the level completes and the in-game screen offers its end button; a
// restart brings every enemy back.
#include <gtest/gtest.h>

#include "app/game_components.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/object_builder.h"
#include "engine/render/camera.h"
#include "engine/testing/stage.h"
#include "engine/ui/button.h"
#include "game/battle/enemy_mgr.h"
#include "game/battle/player_ctrl.h"
#include "game/framework/game_state_mgr.h"
#include "game/framework/send.h"
#include "game/ui/main_window.h"
#include "game/ui/window_mgr.h"

namespace app {
namespace {

using engine::Vec3;

class Playthrough : public ::testing::Test {
 protected:
  Playthrough()
      : stage_(engine::Stage::Options{.seed = 3, .setup = [](engine::World& w) {
                                        RegisterGameComponents(engine::ComponentRegistry::Of(w));
                                      }}) {}

  void Boot() {
    ASSERT_TRUE(engine::LoadScene(world(), "scenes/Main"));
    ASSERT_TRUE(stage_.TickUntil(
        [] { return game::GameStateMgr::Instance().curState == game::GameState::Main; }));
  }

  // Presses at the ground point, lets the turn start, releases there, and waits for the run to
  // end (at an obstacle or a wall).
  void RushToward(const Vec3& point) {
    engine::Camera* camera = engine::Camera::Main(world());
    engine::Vec2 screen(camera->WorldToScreenPoint(point));
    stage_.Press(screen);
    stage_.Tick(2);
    stage_.Release(screen);
    stage_.Tick(2);
    stage_.TickUntil([] { return !game::PlayerCtrl::Instance()->isMove; }, 240);
  }

  engine::World& world() { return stage_.world(); }

  engine::Stage stage_;
};

TEST_F(Playthrough, TheHeroClearsTheLevelAndARestartBringsItBack) {
  Boot();
  game::EnemyMgr* enemies = game::EnemyMgr::Instance();
  ASSERT_EQ(enemies->enemyCount, 4);
  // The hero stops where the finger was let go, so that a route can lead around the cover walls
  // and crates.
  game::PlayerCtrl::Instance()->isMoveToTarget = true;
  // Every point lies on screen when its rush starts: the camera follows the hero from behind.
  const std::pair<Vec3, int> route[] = {
      {{0, 0, -3}, 0},     {{4, 0, -1}, 1},       {{2.5f, 0, 3}, 1}, {{3.6f, 0, 9}, 2},
      {{-3, 0, 11.5f}, 3}, {{-2.5f, 0, 8.5f}, 3}, {{-4.2f, 0, 5}, 4}};
  for (const auto& [point, kills] : route) {
    RushToward(point);
    Vec3 at = game::PlayerCtrl::Instance()->transform().position();
    ASSERT_NE(game::PlayerCtrl::Instance()->state, game::PlayerState::Dead);
    EXPECT_EQ(enemies->killCount, kills) << "after the rush to " << point.x << ", " << point.z
                                         << " the hero stands at " << at.x << ", " << at.z;
  }
  ASSERT_EQ(enemies->killCount, 4);
  stage_.Tick(40);  // the level completes 0.5 s after the last kill
  EXPECT_EQ(game::PlayerCtrl::Instance()->state, game::PlayerState::Victory);
  auto* screen =
      dynamic_cast<game::MainWindow*>(game::WindowMgr::Instance().GetWindow("MainWindow"));
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->btnEnd->object().activeInHierarchy());
  EXPECT_FALSE(screen->btnRestart->object().activeInHierarchy());

  game::Send::SendMsg(game::SendType::Restart);
  stage_.Tick();
  EXPECT_EQ(enemies->killCount, 0);
  EXPECT_EQ(game::PlayerCtrl::Instance()->state, game::PlayerState::Idle);
  EXPECT_EQ(stage_.log().Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace app
