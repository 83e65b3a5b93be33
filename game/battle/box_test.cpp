// Crates: made damageable by a shield or by a run that ends against them, they burst at their
// next landing on the ground; a restart brings them back.
#include "game/battle/box.h"

#include <gtest/gtest.h>

#include "game/battle/hero_test_stage.h"

namespace game {
namespace {

using engine::Vec3;

class BoxTest : public HeroArena {
 protected:
  BoxTest() {
    crate = stage.world().CreateObject("Crate");
    crate->SetTag("Box");
    crate->transform().SetPosition(Vec3(4, 0.5f, 0));
    crate->transform().SetEulerAngles(Vec3(0, 15, 0));
    body = crate->Add<engine::RigidBody>();
    crate->Add<engine::BoxCollider>();
    box = crate->Add<Box>();
    stage.Tick(30);  // settled on the ground
  }
  void Drop() {
    crate->transform().SetPosition(Vec3(4, 2, 0));
    stage.Tick(60);
  }

  engine::SceneObject* crate = nullptr;
  engine::RigidBody* body = nullptr;
  Box* box = nullptr;
};

TEST_F(BoxTest, ADamageableCrateBurstsOnlyWhenItNextComesDownOnTheGround) {
  box->isCanDamage = true;
  stage.Tick(30);  // resting on the ground is no new landing
  EXPECT_TRUE(crate->activeSelf());
  Drop();
  EXPECT_FALSE(crate->activeSelf());
  EXPECT_EQ(stage.log().Texts(engine::LogLevel::Error), std::vector<std::string>{});
}

TEST_F(BoxTest, AnUndamagedCrateLandsWhole) {
  Drop();
  EXPECT_TRUE(crate->activeSelf());
  EXPECT_FALSE(box->isCanDamage);
}

TEST_F(BoxTest, AShieldStrikeMakesTheCrateDamageableButAStandingHeroDoesNot) {
  // The hero's standing shield is a trigger in front of it: walk the crate into the hero.
  player->transform().SetPosition(Vec3(4, 0, -2));
  stage.Tick(2);
  EXPECT_FALSE(box->isCanDamage);
  crate->transform().SetPosition(Vec3(4, 0.5f, -1.2f));
  stage.Tick(3);
  EXPECT_TRUE(box->isCanDamage);
  // Touching the body alone while the hero stands does not.
  Send::SendMsg(SendType::Restart, Args{});
  ctrl->shield->SetActive(false);
  crate->transform().SetPosition(Vec3(4.5f, 0.5f, -2));
  stage.Tick(3);
  EXPECT_FALSE(box->isCanDamage);
}

TEST_F(BoxTest, ARestartStandsEveryCrateBackAtItsSpawnActiveAndUndamaged) {
  Vec3 spawn = box->spawnPos;
  box->isCanDamage = true;
  Drop();
  ASSERT_FALSE(crate->activeSelf());
  Send::SendMsg(SendType::Restart, Args{});
  EXPECT_TRUE(crate->activeSelf());
  EXPECT_FALSE(box->isCanDamage);
  EXPECT_EQ(body->velocity(), Vec3(0));
  EXPECT_EQ(crate->transform().position(), spawn);
  EXPECT_NEAR(crate->transform().eulerAngles().y, 15, 0.5f);
}

}  // namespace
}  // namespace game
