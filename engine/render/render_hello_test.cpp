// Hello, render: a main camera over a crate, where the crate shows on screen, and a label over
// it on the 2D layer. Headless, the null renderer keeps the same screen and counts the frame.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/render.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

TEST(RenderHello, ACameraSeesACrateAndALabelMarksIt) {
  Stage stage;
  World& world = stage.world();
  SceneObject* eye = world.CreateObject("Main Camera");
  eye->transform().SetPosition({0, 10, -10});
  eye->transform().SetEulerAngles({45, 0, 0});  // looking down at the origin
  eye->Add<Camera>()->isMain = true;
  SceneObject* crate = world.CreateObject("Crate");
  auto* drawer = crate->Add<MeshDrawer>();
  drawer->mesh = "box";
  drawer->color = Color(0.66f, 0.44f, 0.24f, 1);

  Camera* camera = Camera::Main(world);
  ASSERT_NE(camera, nullptr);
  Vec3 onScreen = camera->WorldToScreenPoint(crate->transform().position());
  Vec2 screen = Renderer::Of(world).screenSize();
  EXPECT_NEAR(onScreen.x, screen.x / 2, 0.01f);
  EXPECT_NEAR(onScreen.y, screen.y / 2, 0.01f);
  EXPECT_NEAR(onScreen.z, glm::length(Vec3(0, 10, -10)), 1e-4f) << "its depth in front";
  Ray ray = camera->ScreenPointToRay(Vec2(onScreen));
  EXPECT_NEAR(glm::distance(ray.GetPoint(onScreen.z - camera->nearClip), Vec3(0)), 0, 1e-3f);

  Canvas2D& canvas = Renderer::Of(world).canvas();
  canvas.DrawText("Crate", {onScreen.x, onScreen.y + 20, 0, 0}, 24, Color(1), TextAlign::Center,
                  TextVAlign::Bottom);
  stage.Tick();
  EXPECT_EQ(Renderer::Of(world).lastFrame().instances, 1);
  EXPECT_EQ(Renderer::Of(world).lastFrame().quads2D, 5);
  EXPECT_EQ(canvas.quadCount(), 0u) << "the 2D layer empties at the end of each frame";
}

}  // namespace
}  // namespace engine
