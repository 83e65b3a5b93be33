// The level's set as the first scene places it: its tags and layers, and a camera rig that
// frames the whole arena in portrait.

#include <gtest/gtest.h>

#include "engine/assets/object_builder.h"
#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_drawer.h"
#include "engine/render/renderer.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

class LevelTest : public ::testing::Test {
 protected:
  // A level that fails to load leaves root_ null. Each test therefore asserts root_ first, since
  // Tagged dereferences it unchecked.
  LevelTest() {
    const Asset* level = Resources::Of(stage_.world()).Load("Prefab/Level", AssetKind::Template);
    if (level) root_ = Instantiate(stage_.world(), *level);
  }

  // Searches by mesh drawer, so a tagged object without one is not found; the counts taken from it
  // are counts of drawn objects.
  std::vector<SceneObject*> Tagged(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (MeshDrawer* m : root_->GetInChildren<MeshDrawer>())
      if (m->object().CompareTag(tag)) out.push_back(&m->object());
    return out;
  }

  Stage stage_;
  SceneObject* root_ = nullptr;
};

TEST_F(LevelTest, LoadsCleanlyWithItsTagsAndLayers) {
  ASSERT_NE(root_, nullptr);
  // Comparing with an empty list, not just its size, makes a failure print the leftover messages.
  EXPECT_EQ(
      ErrorsBesidesGameTypes(stage_.log(), {"PlayerCtrl", "CameraFollowProxy", "Box", "RayProxy",
                                            "Shield", "Enemy", "EnemyMgr", "Bullet"}),
      std::vector<std::string>{});
  SceneObject* ground = root_->Find("Ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_TRUE(ground->CompareTag("Ground"));
  // The index is looked up by name in the world's settings, so renumbering the layers does not
  // break the test.
  EXPECT_EQ(ground->layer(), stage_.world().settings().LayerIndex("Ground"));
  EXPECT_GE(Tagged("Wall").size(), 4u);
  EXPECT_GE(Tagged("Box").size(), 3u);
  // The actors are the stick figures placed on tagged actor objects.
  SceneObject* player = root_->Find("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->CompareTag("Player"));
  EXPECT_NE(player->Find("player/Skelet.c"), nullptr);
  // The group's manager holds the enemies; its win effect stands beside it, so that every
  // child of the manager is an enemy.
  SceneObject* enemies = root_->Find("Enemies/EnemyMgr");
  ASSERT_NE(enemies, nullptr);
  // Without a minimum the loop below would pass on an empty group.
  EXPECT_GE(enemies->childCount(), 2u);
  for (auto& enemy : enemies->children()) {
    EXPECT_TRUE(enemy->CompareTag("Enemy")) << enemy->name();
    EXPECT_NE(enemy->Find("Stickman_sphere_Criminal_01"), nullptr) << enemy->name();
  }
  ASSERT_NE(Camera::Main(stage_.world()), nullptr);
  EXPECT_TRUE(Camera::Main(stage_.world())->object().CompareTag("MainCamera"));
}

TEST_F(LevelTest, TheMainCameraLooksDownSteeplyAndFramesEveryWall) {
  ASSERT_NE(root_, nullptr);
  Camera* camera = Camera::Main(stage_.world());
  ASSERT_NE(camera, nullptr);
  EXPECT_LT(camera->aspect(), 1) << "portrait";
  // forward is a unit vector, so its y is minus the sine of the downward pitch: y = -0.766 gives
  // 50 degrees.
  float pitch = glm::degrees(std::asin(-camera->transform().forward().y));
  EXPECT_GE(pitch, 50) << "a steep look down on the arena";
  for (SceneObject* wall : Tagged("Wall"))
    for (int i = 0; i < 8; ++i) {
      // The three low bits of i pick the signs of x, y and z, which visits all eight corners of a
      // unit cube in the wall's own space; i = 5 gives (0.5, -0.5, 0.5). TransformPoint then
      // places the corner in the world.
      Vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
      Vec3 v = camera->WorldToViewportPoint(wall->transform().TransformPoint(corner));
      // Depth is checked on its own because a point behind the camera can still divide to x and y
      // within 0..1.
      EXPECT_GT(v.z, 0) << wall->name();
      EXPECT_TRUE(v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1)
          << wall->name() << " corner " << i << " at " << v.x << ", " << v.y;
    }
}

TEST_F(LevelTest, TheNullRendererCountsWhatItWouldDraw) {
  ASSERT_NE(root_, nullptr);
  stage_.Tick();
  // Taken by value, so these numbers survive the second tick, which they are compared with.
  RenderStats all = Renderer::Of(stage_.world()).lastFrame();
  EXPECT_EQ(all.instances, static_cast<int>(root_->GetInChildren<MeshDrawer>().size()));
  EXPECT_GT(all.triangles, all.instances);
  // The drop must equal the number of drawers tagged Box, so the test relies on the Crates group
  // holding exactly those: with 40 instances and 3 crates, 37 remain.
  int crates = static_cast<int>(Tagged("Box").size());
  root_->Find("Crates")->SetActive(false);
  stage_.Tick();
  EXPECT_EQ(Renderer::Of(stage_.world()).lastFrame().instances, all.instances - crates)
      << "inactive drawers are not drawn";
}

}  // namespace
}  // namespace engine
