/*
 * Runs worlds that draw nothing and checks the screenshot warnings, the mesh counts and the order
 * of the renderer's drawer list. A plain World or a Stage is ticked by hand, and what was reported
 * is read back from a captured log.
 */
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
    // The inner scope ends the World before the log is read, so anything it reports while closing
    // is included. The exact list also shows that three ticks give one warning, not three.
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
    // One tick is far short of frame 100, and this warning is due only when the World is
    // destroyed, so the check stands after the scope.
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
  // Asking again after more ticks meets the bad name a second time; the log must still hold a
  // single error.
  stage.Tick(2);
  EXPECT_EQ(Renderer::Of(stage.world()).lastFrame().instances, 0);
  EXPECT_EQ(stage.log().Texts(LogLevel::Error),
            (std::vector<std::string>{"MeshDrawer on odd: no built-in mesh \"cube\""}));
  // The same drawer takes a good name next, so a failed lookup must not stick to it.
  drawer->mesh = "sphere";
  stage.Tick();
  EXPECT_EQ(Renderer::Of(stage.world()).lastFrame().instances, 1);
}

TEST(Renderer, SwitchedOffDrawersLeaveTheListAndReturnAtItsEnd) {
  Stage stage;
  std::vector<MeshDrawer*> d;
  for (const char* name : {"a", "b", "c", "d"})
    d.push_back(stage.world().CreateObject(name)->Add<MeshDrawer>());
  Renderer& r = Renderer::Of(stage.world());
  using List = std::vector<MeshDrawer*>;
  d[1]->SetEnabled(false);
  EXPECT_EQ(r.meshes(), (List{d[0], d[2], d[3]}));
  d[1]->SetEnabled(true);
  // A drawer leaves the list through its object as well as by its own switch. With b back at the
  // end, taking out a and d leaves c, b.
  d[0]->object().SetActive(false);
  d[3]->SetEnabled(false);
  EXPECT_EQ(r.meshes(), (List{d[2], d[1]}));
  // The quick off, on, off must leave no stale entry of c behind; a then returns after b.
  d[2]->SetEnabled(false);
  d[2]->SetEnabled(true);
  d[2]->SetEnabled(false);
  d[0]->object().SetActive(true);
  EXPECT_EQ(r.meshes(), (List{d[1], d[0]}));
  stage.world().Destroy(&d[1]->object());
  stage.Tick();
  EXPECT_EQ(r.meshes(), (List{d[0]}));
}

}  // namespace
}  // namespace engine
