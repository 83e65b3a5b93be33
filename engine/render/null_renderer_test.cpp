#include "engine/render/null_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_drawer.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

TEST(NullRenderer, AScreenshotInAHeadlessRunIsAWarningNotASilentSuccess) {
  LogCapture log;
  {
    WorldOptions o;
    o.screenshotFile = "shot.png";
    o.screenshotFrame = 1;
    World world(o);
    Renderer::Of(world);
    for (int i = 0; i < 3; ++i) world.Tick(1.0f / 60);
  }
  EXPECT_EQ(
      log.Texts(LogLevel::Warning),
      (std::vector<std::string>{"screenshot shot.png not taken: a headless run draws nothing"}));
}

TEST(NullRenderer, AScreenshotFrameTheRunNeverReachesIsReportedAtTheEnd) {
  LogCapture log;
  {
    WorldOptions o;
    o.screenshotFile = "late.png";
    o.screenshotFrame = 100;
    World world(o);
    Renderer::Of(world);
    world.Tick(1.0f / 60);
  }
  EXPECT_TRUE(
      log.Has(LogLevel::Warning, "screenshot late.png not taken: the run ended before frame 100"));
}

TEST(NullRenderer, AnUnknownMeshNameIsLoggedOnceAndDrawsNothing) {
  Stage stage;
  stage.world().CreateObject("eye")->Add<Camera>()->isMain = true;
  auto* drawer = stage.world().CreateObject("odd")->Add<MeshDrawer>();
  drawer->mesh = "cube";
  stage.Tick(3);
  // Headless, the meshes are looked at when the counts are asked for.
  EXPECT_EQ(Renderer::Of(stage.world()).lastFrame().instances, 0);
  stage.Tick(2);
  EXPECT_EQ(Renderer::Of(stage.world()).lastFrame().instances, 0);
  EXPECT_EQ(stage.log().Texts(LogLevel::Error),
            (std::vector<std::string>{"MeshDrawer on odd: no built-in mesh \"cube\""}));
  drawer->mesh = "sphere";
  stage.Tick();
  EXPECT_EQ(Renderer::Of(stage.world()).lastFrame().instances, 1);
}

}  // namespace
}  // namespace engine
