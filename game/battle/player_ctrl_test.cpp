// The hero's control: press, drag and release on the control surface, the run and what ends it,
// and the input filter of the busy states.
#include "game/battle/player_ctrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/rigid_body.h"
#include "game/battle/box.h"
#include "game/battle/hero_test_stage.h"
#include "game/battle/ray_proxy.h"
#include "game/battle/shield.h"

namespace game {
namespace {

using engine::Vec3;

// Adds nothing to HeroArena; it only gives these tests a suite name of their own.
class PlayerCtrlTest : public HeroArena {};

TEST_F(PlayerCtrlTest, LoadsWithEveryPartItNeeds) {
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(stage.log().Texts(engine::LogLevel::Error), std::vector<std::string>{});
  EXPECT_EQ(ctrl, player->Get<PlayerCtrl>());
  EXPECT_TRUE(ctrl->target && ctrl->anim && ctrl->body && ctrl->goRay && ctrl->psRush);
  EXPECT_TRUE(ctrl->shield && ctrl->shield_run && ctrl->imgHp && ctrl->hp);
  EXPECT_EQ(ctrl->state, PlayerState::Idle);
  EXPECT_FALSE(LineShown());
  EXPECT_FALSE(RushShown());
  EXPECT_TRUE(Active(ctrl->shield));
  EXPECT_FALSE(Active(ctrl->shield_run));
  // The distances and headings in the tests below are worked out from this spawn point.
  EXPECT_EQ(ctrl->spawnPos, Vec3(0, 0, -10));
  EXPECT_EQ(ctrl->targetPos, ctrl->spawnPos);
  // The bar keeps its place above the hero but does not turn with it.
  EXPECT_FALSE(ctrl->hp->IsDescendantOf(*player));
  EXPECT_NEAR(glm::distance(ctrl->hp->transform().position(), Pos() + ctrl->hpOffset), 0, 1e-5);
}

TEST_F(PlayerCtrlTest, APressStopsRaisesTheShieldAndTurnsToTheFingerWithinAFifthOfASecond) {
  // The press has the hero's own z, so the heading to it is exactly yaw 90.
  Down(At(5, -10));  // due +x of the hero
  EXPECT_EQ(ctrl->state, PlayerState::Defend);
  EXPECT_TRUE(ctrl->isHold);
  EXPECT_TRUE(LineShown());
  EXPECT_NEAR(glm::distance(ctrl->downPos, Vec3(5, 0, -10)), 0, 1e-3);
  EXPECT_NEAR(glm::distance(ctrl->target->transform().position(), Vec3(5, 0, -10)), 0, 1e-3);
  stage.Tick(13);  // a little over 0.2 s
  EXPECT_NEAR(Yaw(), 90, 0.5);
  EXPECT_EQ(AnimState(), "Defend");
  EXPECT_TRUE(Active(ctrl->shield));
  EXPECT_FALSE(RushShown());
}

TEST_F(PlayerCtrlTest, AReleaseFartherThanOneUnitRunsAtFifteenUnitsPerSecondAndKeepsGoing) {
  // Cleared first, so that finding it set further down proves the release did it.
  CameraFollowProxy::Instance()->isChangeView = false;
  Down(At(0, -6));
  // Four units from the hero at z = -10, well over the one unit that a run needs.
  Up(At(0, -6));
  EXPECT_EQ(ctrl->state, PlayerState::Run);
  EXPECT_TRUE(ctrl->isMove);
  EXPECT_FALSE(ctrl->isHold);
  EXPECT_FALSE(LineShown());
  EXPECT_TRUE(RushShown());
  EXPECT_TRUE(Active(ctrl->shield_run));
  EXPECT_FALSE(Active(ctrl->shield));
  EXPECT_TRUE(CameraFollowProxy::Instance()->isChangeView);
  EXPECT_NEAR(glm::distance(ctrl->runDir, Vec3(0, 0, 1)), 0, 1e-3);
  stage.Tick(30);
  // Half a second at 15 units per second: past the release point, since the run does not stop
  // there by default.
  EXPECT_NEAR(Pos().z, -10 + 7.5f, 0.05f);
  EXPECT_NEAR(Pos().x, 0, 1e-3);
  EXPECT_NEAR(glm::distance(ctrl->hp->transform().position(), Pos() + ctrl->hpOffset), 0, 1e-4);
  EXPECT_EQ(ctrl->state, PlayerState::Run);
}

TEST_F(PlayerCtrlTest, AReleaseWithinOneUnitGoesBackToIdleWithTheStandingShield) {
  // The second value sits just inside the one-unit limit.
  for (float dz : {0.5f, 0.999f}) {
    ctrl->Reset();
    Down(At(0, -10 + dz));
    Up(At(0, -10 + dz));
    EXPECT_EQ(ctrl->state, PlayerState::Idle) << dz;
    EXPECT_FALSE(ctrl->isMove) << dz;
    EXPECT_TRUE(Active(ctrl->shield)) << dz;
    EXPECT_FALSE(Active(ctrl->shield_run)) << dz;
    EXPECT_FALSE(RushShown()) << dz;
    stage.Tick(2);
    // Compared exactly: a short release must not move the hero at all, not even by a single step.
    EXPECT_EQ(Pos(), Vec3(0, 0, -10)) << dz;
  }
}

TEST_F(PlayerCtrlTest, AReleaseOverNoGroundRunsTowardThePreviousReleasePoint) {
  Tap(-8, -10);  // a run toward -x
  // The press stops the run, and no frame has passed, so the hero still stands at its spawn.
  Down(At(0, -10));
  EXPECT_FALSE(ctrl->isMove);
  // With no ground under the pointer, targetPos keeps the earlier (-8, 0, -10). That is 8 units
  // away, so the release still starts a run, toward -x.
  Up(Sky());
  EXPECT_TRUE(ctrl->isMove);
  EXPECT_NEAR(glm::distance(ctrl->targetPos, Vec3(-8, 0, -10)), 0, 1e-3);
  EXPECT_LT(ctrl->runDir.x, -0.99f);
}

TEST_F(PlayerCtrlTest, APressDuringARunStopsTheHeroInPlace) {
  Tap(0, 5);
  // Ten frames at 15 units per second carry the hero 2.5 units.
  stage.Tick(10);
  Vec3 stopped = Pos();
  // Uses the z where the hero stopped, so the finger is again due +x and the expected yaw is 90.
  Down(At(4, stopped.z));
  EXPECT_FALSE(ctrl->isMove);
  EXPECT_EQ(ctrl->state, PlayerState::Defend);
  EXPECT_FALSE(RushShown());
  EXPECT_TRUE(Active(ctrl->shield));
  stage.Tick(20);
  EXPECT_NEAR(glm::distance(Pos(), stopped), 0, 1e-3);
  EXPECT_NEAR(Yaw(), 90, 0.5);
}

TEST_F(PlayerCtrlTest, ADragCancelsTheTurnOfThePressAndLooksLevelAtTheFinger) {
  Down(At(5, -10));
  stage.Tick(1);
  // The press has begun its turn toward yaw 90, which takes 0.2 s. The drag must replace that
  // turn, not run beside it.
  Drag(At(0, -20));  // straight behind
  EXPECT_NEAR(glm::distance(ctrl->dragPos, Vec3(0, 0, -20)), 0, 1e-3);
  EXPECT_NEAR(std::abs(Yaw()), 180, 0.5);
  // Fifteen frames are 0.25 s, longer than the whole turn, so a turn still alive would have pulled
  // the yaw away from 180.
  stage.Tick(15);  // the press's turn would have ended at +x
  EXPECT_NEAR(std::abs(Yaw()), 180, 0.5);
  EXPECT_NEAR(player->transform().forward().y, 0, 1e-4);
}

TEST_F(PlayerCtrlTest, ControlMessagesChangeNothingWhileBusyDeadOrCelebrating) {
  for (PlayerState busy : {PlayerState::Attack, PlayerState::Dead, PlayerState::Victory}) {
    ctrl->Reset();
    // Set directly, so the same check covers Attack, which no message leads to.
    ctrl->state = busy;
    Down(At(5, -10));
    Drag(At(5, -12));
    // Nearly 8 units from the hero, so this release would start a run if it were accepted.
    Up(At(5, -4));
    EXPECT_EQ(ctrl->state, busy);
    EXPECT_FALSE(ctrl->isMove);
    EXPECT_FALSE(ctrl->isHold);
    EXPECT_FALSE(LineShown());
    // Still the spawn point: an ignored release must not record its ground point either, since a
    // later release over no ground would run toward it.
    EXPECT_EQ(ctrl->targetPos, ctrl->spawnPos);
  }
}

// Only the finger that raised the shield steers and releases the hero; a second finger's press,
// drag and release change nothing while the first holds, and the first one's release still runs.
TEST_F(PlayerCtrlTest, OnlyTheFingerThatPressedControlsTheHero) {
  auto finger = [](Args a, int id) {
    std::any_cast<engine::PointerEvent>(&a[0])->pointerId = id;
    return a;
  };
  Down(finger(At(5, -10), 1));
  Down(finger(At(-5, -10), 2));
  Drag(finger(At(-5, -12), 2));
  Up(finger(At(-5, -2), 2));
  EXPECT_EQ(ctrl->state, PlayerState::Defend);
  EXPECT_TRUE(ctrl->isHold);
  EXPECT_FALSE(ctrl->isMove);
  EXPECT_NEAR(glm::distance(ctrl->downPos, Vec3(5, 0, -10)), 0, 1e-3);
  Up(finger(At(5, -4), 1));
  EXPECT_EQ(ctrl->state, PlayerState::Run);
  EXPECT_NEAR(glm::distance(ctrl->targetPos, Vec3(5, 0, -4)), 0, 1e-3);
  // Once no finger holds, any finger presses anew.
  Down(finger(At(0, -6), 2));
  EXPECT_EQ(ctrl->state, PlayerState::Defend);
  EXPECT_EQ(ctrl->holdPointer, 2);
}

// A press the system cancels lowers the shield where the hero stands: no run, no rush.
TEST_F(PlayerCtrlTest, ACancelledPressEndsWithoutARun) {
  Down(At(0, -4));
  Args cancel = At(0, 6);
  std::any_cast<engine::PointerEvent>(&cancel[0])->cancelled = true;
  Up(cancel);
  EXPECT_EQ(ctrl->state, PlayerState::Idle);
  EXPECT_FALSE(ctrl->isMove);
  EXPECT_FALSE(ctrl->isHold);
  EXPECT_FALSE(RushShown());
  EXPECT_FALSE(LineShown());
  stage.Tick(10);
  EXPECT_NEAR(glm::distance(Pos(), ctrl->spawnPos), 0, 1e-3);
}

TEST_F(PlayerCtrlTest, AControlMessageWithoutAPointerEventIsIgnored) {
  // One message is empty and the other carries a number where the pointer event belongs.
  for (Args bad : {Args{}, Args{42}}) {
    Down(bad);
    Up(bad);
    EXPECT_EQ(ctrl->state, PlayerState::Idle);
    EXPECT_FALSE(ctrl->isHold);
  }
}

TEST_F(PlayerCtrlTest, ARunEndsAtAWall) {
  Block("Wall", 0, -4);
  Tap(0, 5);
  // The wall is about 5 units away, roughly 21 frames of running; the limit of 120 only keeps a
  // failure from looping forever.
  ASSERT_TRUE(stage.TickUntil([&] { return !ctrl->isMove; }, 120));
  EXPECT_EQ(ctrl->state, PlayerState::Idle);
  EXPECT_FALSE(RushShown());
  EXPECT_LT(Pos().z, -4);
  Vec3 at = Pos();
  stage.Tick(10);
  // Only the push out of the wall's surface moves it now.
  EXPECT_NEAR(glm::distance(Pos(), at), 0, 0.2f);
}

TEST_F(PlayerCtrlTest, ARunIntoAWallTheHeroAlreadyTouchesEndsThereInsteadOfPassingThrough) {
  Block("Wall", 0, -4);
  Tap(0, 5);
  ASSERT_TRUE(stage.TickUntil([&] { return !ctrl->isMove; }, 120));
  // From the second run on the hero starts against the wall, so ending the run cannot depend on
  // first approaching it.
  for (int again = 0; again < 3; ++again) {
    Tap(0, 5);
    // One second at 15 units per second would take the hero far beyond the wall if the run were
    // not ended.
    stage.Tick(60);
    EXPECT_FALSE(ctrl->isMove) << "run " << again;
    EXPECT_LT(Pos().z, -4) << "the hero went through the wall on run " << again;
  }
}

TEST_F(PlayerCtrlTest, ARunEndsAtACrateWithAStrikeThatThrowsItSoThatItBurstsOnLanding) {
  engine::SceneObject* crate = Block("Box", 0, -4, /*dynamic=*/true);
  Box* box = crate->Add<Box>();
  stage.Tick(10);  // the crate settles on the ground
  Tap(0, 5);
  ASSERT_TRUE(stage.TickUntil([&] { return !ctrl->isMove; }, 120));
  EXPECT_EQ(ctrl->state, PlayerState::Idle);
  // The strike has to mark the crate as breakable; the burst on landing checked below follows from
  // it.
  EXPECT_TRUE(box->isCanDamage);
  EXPECT_FALSE(RushShown());
  // Three attack clips are possible, so the test accepts whichever one was played.
  const std::string& s = AnimState();
  EXPECT_TRUE(s == "Attack_1" || s == "Attack_2" || s == "Attack_3") << s;
  // The hero stops at the crate's near face and never passes it.
  EXPECT_NEAR(Pos().z, -4.5f - 0.35f, 0.05f);
  float highest = 0;
  // Follows the throw for at most 1.5 s and ends early when the crate bursts, which deactivates
  // its object.
  for (int f = 0; f < 90 && crate->activeSelf(); ++f) {
    stage.Tick();
    highest = std::max(highest, crate->transform().position().y);
    // Checked on each frame of the flight, because the crate leaving the way must not let the hero
    // slide on.
    EXPECT_LT(Pos().z, -4.5f - 0.3f);
  }
  EXPECT_GT(highest, 0.8f);  // it left the ground
  EXPECT_FALSE(crate->activeSelf());
}

// A run stops at the wall it meets within a small fixed distance, however long the frames are.
class RunStopTest : public HeroArena, public ::testing::WithParamInterface<float> {
 protected:
  // The parameter is the length of a frame in seconds; googletest sets it before the fixture is
  // constructed, so it can be passed on here.
  RunStopTest() : HeroArena(GetParam()) {}
};

TEST_P(RunStopTest, ARunStopsJustShortOfTheWallAtEveryFrameStep) {
  Block("Wall", 0, -4);  // its near face at z = -4.5
  Tap(0, 5);
  ASSERT_TRUE(stage.TickUntil([&] { return !ctrl->isMove; }, 600));
  EXPECT_EQ(ctrl->state, PlayerState::Idle);
  // Expected z is -4.87. One frame of running covers 0.5 units at 1/30 s and 0.125 at 1/120 s, so
  // a hero that could stop only at whole steps would miss the 0.01 tolerance.
  EXPECT_NEAR(Pos().z, -4.5f - 0.35f - 0.02f, 0.01f);
}

// A run that grazes a long wall stops where the body touches it and is not pushed into it.
TEST_P(RunStopTest, AGrazingRunEndsAgainstTheWallNotInIt) {
  engine::SceneObject* wall = stage.world().CreateObject("WallRight");
  wall->SetTag("Wall");
  wall->transform().SetPosition(Vec3(3.3f, 0.6f, 0));  // its inner face at x = 3
  // The box is 0.6 wide around x = 3.3, so it spans 3 to 3.6, and its length of 40 keeps the hero
  // beside it for the whole run.
  wall->transform().SetLocalScale(Vec3(0.6f, 1.2f, 40));
  wall->Add<engine::BoxCollider>();
  player->transform().SetPosition(Vec3(2, 0, -10));
  stage.Tick(2);
  float grazing = glm::radians(6.0f);
  // Aims 20 units ahead, 6 degrees off the wall's direction, at about (4.09, 9.89). The hero
  // starts with 0.65 units of room at its side and closes about 0.1 per unit run, so it touches
  // after some 6 units.
  Tap(2 + 20 * std::sin(grazing), -10 + 20 * std::cos(grazing));
  ASSERT_TRUE(stage.TickUntil([&] { return !ctrl->isMove; }, 600));
  // Another 30 frames, so that a slow push into the wall or along it would show in the position.
  stage.Tick(30);
  // Together the two bounds keep x between 2.60 and 2.655: against the wall, with at most 0.005 of
  // overlap.
  EXPECT_LE(Pos().x, 3 - 0.35f + 0.005f);
  EXPECT_GT(Pos().x, 3 - 0.35f - 0.05f);
  EXPECT_NEAR(Pos().y, 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(FrameSteps, RunStopTest,
                         ::testing::Values(1.0f / 120, 1.0f / 60, 1.0f / 50, 1.0f / 30),
                         [](const ::testing::TestParamInfo<float>& info) {
                           // Test names allow no decimal point, so 1/60 becomes OneIn60. Adding
                           // 0.5 rounds to nearest; without it a quotient of 119.99999 would be
                           // cut to 119.
                           return "OneIn" + std::to_string(static_cast<int>(1 / info.param + 0.5f));
                         });

TEST_F(PlayerCtrlTest, ARunThroughAnEnemyGoesOnWithoutTheRushEffect) {
  // The body is made kinematic, so neither gravity nor the hero's impact moves the enemy out of
  // the path.
  Block("Enemy", 0, -6, /*dynamic=*/true)->Get<engine::RigidBody>()->SetKinematic(true);
  Tap(0, 5);
  // The rush effect going off is the sign that the enemy was met; the run itself must outlast it.
  ASSERT_TRUE(stage.TickUntil([&] { return !RushShown(); }, 60));
  EXPECT_TRUE(ctrl->isMove);
  EXPECT_EQ(ctrl->state, PlayerState::Run);
}

TEST_F(PlayerCtrlTest, WithMoveToTargetARunStopsOnArrival) {
  ctrl->isMoveToTarget = true;
  Tap(0, -4);
  ASSERT_TRUE(stage.TickUntil([&] { return !ctrl->isMove; }, 60));
  EXPECT_EQ(ctrl->state, PlayerState::Idle);
  // A frame of running covers 0.25 units, so the tolerance allows for stopping about one step away
  // from the point.
  EXPECT_LT(glm::distance(Pos(), Vec3(0, 0, -4)), 0.3f);
}

TEST_F(PlayerCtrlTest, AShoveDoesNotCarryTheHeroAlong) {
  stage.Tick(2);
  // Kept for the 20 frames below, this velocity would carry the hero almost 7 units. A single
  // frame of it is 0.33, within the 0.5 allowed.
  ctrl->body->SetVelocity(Vec3(20, 0, 0));
  ctrl->body->SetAngularVelocity(Vec3(0, 10, 0));
  stage.Tick(20);
  EXPECT_NEAR(glm::distance(Pos(), Vec3(0, 0, -10)), 0, 0.5f);
  EXPECT_EQ(ctrl->body->velocity(), Vec3(0));
}

TEST(LevelWiringTest, TheLevelBuildsTheHeroItsCratesAndTheCameraRigCleanly) {
  // Uses a bare stage instead of HeroArena, so the hero, crates and camera rig come from the level
  // template itself.
  engine::Stage stage{engine::Stage::Options{.setup = RegisterGameForBattle}};
  const engine::Asset* level =
      engine::Resources::Of(stage.world()).Load("Prefab/Level", engine::AssetKind::Template);
  ASSERT_NE(level, nullptr);
  engine::SceneObject* root = engine::Instantiate(stage.world(), *level);
  EXPECT_EQ(stage.log().Texts(engine::LogLevel::Error), std::vector<std::string>{});
  engine::SceneObject* hero = root->Find("Player");
  ASSERT_NE(hero, nullptr);
  // The singleton must be the component on this level's hero, since other code reaches the hero
  // through Instance().
  EXPECT_EQ(PlayerCtrl::Instance(), hero->Get<PlayerCtrl>());
  EXPECT_EQ(CameraFollowProxy::Instance()->player.get(), hero);
  EXPECT_EQ(&CameraFollowProxy::Instance()->object(), root->Find("CameraRig"));
  engine::SceneObject* attack = hero->Find("attack");
  ASSERT_NE(attack, nullptr);
  EXPECT_TRUE(attack->CompareTag("Attack"));
  EXPECT_TRUE(attack->Get<engine::Collider>()->isTrigger);
  for (auto* shield :
       {PlayerCtrl::Instance()->shield.get(), PlayerCtrl::Instance()->shield_run.get()}) {
    ASSERT_NE(shield, nullptr);
    EXPECT_TRUE(shield->CompareTag("Shield"));
    EXPECT_TRUE(shield->Get<engine::Collider>()->isTrigger);
    EXPECT_NE(shield->Get<Shield>(), nullptr);
  }
  size_t crates = 0;
  // Each child with a Box adds 1, so the sum equals the child count only if no child lacks the
  // component.
  for (auto& c : root->Find("Crates")->children()) crates += c->Get<Box>() != nullptr;
  EXPECT_EQ(crates, root->Find("Crates")->childCount());
}

}  // namespace
}  // namespace game
