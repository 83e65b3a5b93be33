// The camera rig: following the hero at its captured offset, and the view change's steps.
#include "game/battle/camera_follow_proxy.h"

#include <gtest/gtest.h>

#include "engine/render/null_renderer.h"
#include "game/battle/hero_test_stage.h"

namespace game {
namespace {

using engine::Vec3;

class CameraRigTest : public HeroArena {
 protected:
  // A rig over the arena's camera, following the hero.
  CameraFollowProxy* MakeRig(bool isCenter) {
    engine::SceneObject* rig = stage.world().CreateObject("CameraRig");
    rig->transform().SetPosition(Vec3(0, 30, 0));
    camera->object().SetParent(rig, true);
    auto rigProxy = std::make_unique<CameraFollowProxy>();
    rigProxy->player = player;
    rigProxy->isCenter = isCenter;
    return static_cast<CameraFollowProxy*>(rig->Attach(std::move(rigProxy)));
  }
};

TEST_F(CameraRigTest, TheRigClosesNearlyAllOfAJumpOfTheHeroWithinASecondAtItsOwnHeight) {
  CameraFollowProxy* rig = MakeRig(false);
  EXPECT_TRUE(rig->isCanMove);
  EXPECT_EQ(rig->offset, Vec3(0, 30, 10));
  player->transform().SetPosition(Vec3(10, 0, -10));
  stage.Tick(60);
  Vec3 p = rig->transform().position();
  // 0.9^60 of the 10 units are left.
  EXPECT_NEAR(p.x, 10 * (1 - std::pow(0.9f, 60.0f)), 1e-3);
  EXPECT_GT(p.x / 10, 0.998f);
  EXPECT_EQ(p.y, 30);
  EXPECT_NEAR(p.z, 0, 1e-4);
}

// A framed arena: a rig too close for the screen stands back until all of the arena fits, on a
// phone's narrow screen as on wider ones, and following the hero never takes part of it off.
TEST_F(CameraRigTest, AFramedArenaStaysWhollyOnScreenWhateverTheScreenAndTheHero) {
  camera->transform().SetEulerAngles(Vec3(65, 0, 0));
  CameraFollowProxy* rig = MakeRig(false);
  rig->arenaMin = Vec3(-6.6f, 0, -14.6f);
  rig->arenaMax = Vec3(6.6f, 1.2f, 14.6f);
  auto& screen = static_cast<engine::NullRenderer&>(engine::Renderer::Of(stage.world()));
  // The least room any corner of the arena leaves to an edge of the screen it must keep to.
  auto slack = [&] {
    float least = 1;
    for (int i = 0; i < 8; ++i) {
      Vec3 corner((i & 1) ? 6.6f : -6.6f, (i & 2) ? 1.2f : 0, (i & 4) ? 14.6f : -14.6f);
      Vec3 v = camera->WorldToViewportPoint(corner);
      least = std::min({least, v.x - rig->frameMargin, 1 - rig->frameMargin - v.x,
                        v.y - rig->frameMargin, 1 - rig->frameTop - v.y});
    }
    return least;
  };
  for (engine::Vec2 size :
       {engine::Vec2(412, 915), engine::Vec2(540, 960), engine::Vec2(1080, 1400)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    screen.SetScreenSize(size);
    rig->transform().SetPosition(Vec3(0, 8, -4));  // far too close: a part of the arena shows
    player->transform().SetPosition(Vec3(0, 0, -10));
    rig->offset = rig->transform().position() - player->transform().position();
    stage.Tick(90);
    EXPECT_GE(slack(), -1e-4f);
    EXPECT_LT(slack(), 1e-3f);  // and no farther back than it has to
    for (Vec3 at : {Vec3(5, 0, 12), Vec3(-5, 0, -13), Vec3(0, 0, 0)}) {
      player->transform().SetPosition(at);
      stage.Tick(30);
      EXPECT_GE(slack(), -1e-4f) << at.x << ", " << at.z;
    }
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
  }
}

TEST_F(CameraRigTest, ACentredRigLinesTheGroundUnderTheScreenCentreUpWithTheHero) {
  // The arena's camera looks straight down, so the centre's ground point is under the rig.
  CameraFollowProxy* rig = MakeRig(true);
  EXPECT_NEAR(rig->offset.z, 0, 0.05f);
  // A rig whose camera comes to life with it centres once the camera is there.
  engine::SceneObject* tree = stage.world().CreateObject("Rig2");
  tree->SetActive(false);
  tree->transform().SetPosition(Vec3(0, 30, 0));
  camera->isMain = false;
  engine::SceneObject* cam2 = stage.world().CreateObject("Camera2", tree);
  cam2->transform().SetEulerAngles(Vec3(60, 0, 0));
  cam2->Add<engine::Camera>()->isMain = true;
  auto* late = tree->Add<CameraFollowProxy>();
  late->player = player;
  late->isCenter = true;
  tree->SetActive(true);
  stage.Tick();
  // Looking 60 degrees down from 30 up, the centre meets the ground 30 / tan 60 ahead.
  EXPECT_NEAR(late->offset.z, -30 / std::tan(glm::radians(60.0f)), 0.05f);
  late->object().SetActive(false);
  cam2->Get<engine::Camera>()->isMain = false;
  camera->isMain = true;
  // With nothing under the centre the rig's own position is the base.
  ground->SetActive(false);
  CameraFollowProxy* bare = MakeRig(true);
  EXPECT_EQ(bare->offset, Vec3(0, 30, 10));
}

TEST_F(CameraRigTest, TheViewWidensWhileAnEnemyIsOutOfSightAndNarrowsOnlyWhenAllowed) {
  CameraFollowProxy* rig = MakeRig(false);
  stage.Tick(1);  // the frame time is now one step
  float step = 2 * rig->speed * kDt;
  rig->isChangeView = true;
  rig->ChangeView(false);
  EXPECT_FALSE(rig->isChangeView);
  EXPECT_NEAR(camera->fieldOfView, 60 + step, 1e-4);
  rig->ChangeView(true);  // not allowed to narrow yet
  EXPECT_NEAR(camera->fieldOfView, 60 + step, 1e-4);
  rig->isChangeView = true;
  rig->ChangeView(true);
  EXPECT_NEAR(camera->fieldOfView, 60, 1e-4);
  for (int i = 0; i < 5; ++i) rig->ChangeView(true);
  EXPECT_NEAR(camera->fieldOfView, 60, 1e-4);  // stops at 60
}

TEST_F(CameraRigTest, TheViewNeverWidensPastAHalfTurn) {
  CameraFollowProxy* rig = MakeRig(false);
  stage.Tick(1);
  for (int i = 0; i < 60 * 20; ++i) rig->ChangeView(false);
  EXPECT_EQ(camera->fieldOfView, CameraFollowProxy::kWidestView);
  // The picture is still the right way round: a point ahead of the camera lands on screen.
  Vec3 v = camera->WorldToViewportPoint(Vec3(0, 0, 0));
  EXPECT_NEAR(v.x, 0.5f, 1e-3);
  EXPECT_NEAR(v.y, 0.5f, 1e-3);
}

}  // namespace
}  // namespace game
