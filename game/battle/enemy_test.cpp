// The enemy's cycle, its death and its restart, with the game's enemy template.

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/tasks/scheduler.h"
#include "game/battle/enemy_arena.h"

namespace game {
namespace {

using EnemyTest = EnemyArena;

// Ticks until the predicate holds; returns the time it first held.
template <typename F>
float TimeWhen(engine::Stage& s, F done) {
  // A timeout only records a failure, since EXPECT does not end the test. The time returned is
  // then just the moment the ticking gave up.
  EXPECT_TRUE(s.TickUntil(done));
  return static_cast<float>(s.world().time().time);
}

TEST_F(EnemyTest, WaitsAimsThenFiresFourShotsAndReloads) {
  Enemy* e = Spawn(0, 0);
  ASSERT_NE(e, nullptr);
  stage.Tick();
  EXPECT_TRUE(e->isSeePlayer);
  EXPECT_EQ(e->state, EnemyState::Idle);
  // Both later times are measured from this first tick with the target in range, so small frame
  // errors do not add up from phase to phase.
  float seen = Now();
  EXPECT_FALSE(LineShown(e));

  float aim = TimeWhen(stage, [&] { return e->state == EnemyState::Aim; });
  // The wait lasts one second. Its timer moves in whole frames, hence a tolerance of 2.5 frames,
  // about 0.04 seconds.
  EXPECT_NEAR(aim - seen, 1.0f, 2.5f * kDt);
  EXPECT_TRUE(LineShown(e));
  EXPECT_EQ(e->anim->stateName(), "Aim");

  float fire = TimeWhen(stage, [&] { return e->state == EnemyState::Attack; });
  // Counted from first sight, not from the aim: 1.0 of waiting plus about 0.65 of aiming.
  EXPECT_NEAR(fire - seen, 1.65f, 3.5f * kDt);
  EXPECT_FALSE(LineShown(e));
  EXPECT_EQ(e->bullets.size(), 1u) << "the first shot leaves at once";
  // Each of the four shots takes a quarter off the bar, so it stands at 0.75 after the first and
  // at 0 after the last.
  EXPECT_FLOAT_EQ(e->imgFill->fill(), 0.75f);

  std::vector<float> shots{fire};
  // The three second limit ends the loop if the enemy never leaves Attack; the count of shots then
  // shows what went wrong.
  while (e->state == EnemyState::Attack && stage.world().time().time < fire + 3) {
    size_t before = e->bullets.size();
    stage.Tick();
    if (e->bullets.size() > before) shots.push_back(Now());
  }
  ASSERT_EQ(shots.size(), 4u);
  // At 60 frames a second 0.3 is 18 frames. The extra half frame rejects a gap of 18 and accepts
  // 19, so a shot must come on the frame after the delay has run out.
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_GE(shots[i] - shots[i - 1], 0.3f + kDt * 0.5f);
  EXPECT_FLOAT_EQ(e->imgFill->fill(), 0);
  EXPECT_EQ(e->state, EnemyState::Idle);
  EXPECT_EQ(e->anim->stateName(), "Reload");
  EXPECT_LT(e->attackTimer, 2 * kDt) << "a new wait starts from 0";
  for (auto& b : e->bullets) {
    EXPECT_EQ(b->bulletState, BulletState::Fly);
    EXPECT_EQ(b->object().parent(), nullptr) << "a fired bullet leaves the gun";
  }
}

TEST_F(EnemyTest, RangeIncludesFifteenUnitsAndNothingRunsOutsideIt) {
  Enemy* e = Spawn(0, 0);
  player->transform().SetPosition(engine::Vec3(0, 0, 15));
  stage.Tick();
  EXPECT_TRUE(e->isSeePlayer);
  player->transform().SetPosition(engine::Vec3(0, 0, 15.01f));
  // Two seconds is twice the wait before aiming, so a timer that still ran out of range would show
  // in the checks below.
  stage.Tick(120);
  EXPECT_FALSE(e->isSeePlayer);
  EXPECT_EQ(e->attackTimer, 0);
  EXPECT_EQ(e->state, EnemyState::Idle);
  EXPECT_FALSE(e->imgFill->enabled()) << "the bar hides with the target out of range";
}

TEST_F(EnemyTest, LosingTheTargetWhileAimingHidesTheLineAndTheWaitStartsAgain) {
  Enemy* e = Spawn(0, 0);
  ASSERT_TRUE(stage.TickUntil([&] { return e->state == EnemyState::Aim; }));
  stage.Tick(10);
  // Ten frames into an aim of about 0.65 seconds the enemy has not fired yet, so the loss falls
  // inside the aim.
  player->transform().SetPosition(engine::Vec3(0, 0, 30));
  stage.Tick();
  EXPECT_FALSE(LineShown(e));
  EXPECT_EQ(e->state, EnemyState::Aim) << "losing sight keeps the state";
  EXPECT_EQ(e->anim->stateName(), "AtkIdle");
  stage.Tick(30);
  player->transform().SetPosition(engine::Vec3(0, 0, 10));
  stage.Tick();
  float back = Now();
  // The return of the target, not its loss, is what turns Aim back into Idle.
  EXPECT_EQ(e->state, EnemyState::Idle);
  ASSERT_TRUE(stage.TickUntil([&] { return e->state == EnemyState::Aim; }));
  // A full second again: neither the first wait nor the ten frames of aiming count towards the new
  // one.
  EXPECT_NEAR(Now() - back, 1.0f, 2.5f * kDt);
}

TEST_F(EnemyTest, LosingTheTargetEndsAVolleyAtItsNextStep) {
  Enemy* e = Spawn(0, 0);
  // Two of the four shots are out, so the volley is halfway when the target leaves.
  ASSERT_TRUE(stage.TickUntil([&] { return e->bullets.size() == 2; }));
  player->transform().SetPosition(engine::Vec3(0, 0, 30));
  // A second and a half would be ample for the two shots still due at gaps of about 0.3.
  stage.Tick(90);
  EXPECT_EQ(e->bullets.size(), 2u);
  EXPECT_FALSE(engine::Scheduler::Of(stage.world()).IsRunning(e->enumerator));
}

TEST_F(EnemyTest, AnAttackContactKillsOnceAndDropsARagdoll) {
  EnemyMgr* mgr = EnemyMgr::Instance();
  // One kill stays below five, so EnemyMgr::SetDead returns after counting and neither shows a win
  // nor announces the level's end.
  mgr->enemyCount = 5;
  Enemy* e = Spawn(0, 0);
  ASSERT_TRUE(stage.TickUntil([&] { return e->bullets.size() == 2; }));
  engine::SceneObject* attack = stage.world().CreateObject("attack");
  attack->SetTag("Attack");
  attack->transform().SetPosition(engine::Vec3(0, 1, 0.2f));
  // Kinematic, so the box keeps overlapping the enemy instead of falling or being pushed off, and
  // one tick is enough for the contact.
  attack->Add<engine::RigidBody>()->SetKinematic(true);
  attack->Add<engine::BoxCollider>()->SetTrigger(true);
  stage.Tick();
  EXPECT_EQ(e->state, EnemyState::Dead);
  EXPECT_EQ(mgr->killCount, 1);
  EXPECT_FALSE(e->collider->enabled());
  EXPECT_FALSE(e->goFill->activeSelf());
  EXPECT_FALSE(e->goActive->activeSelf());
  EXPECT_TRUE(e->goDead->activeSelf());
  EXPECT_FALSE(LineShown(e));
  EXPECT_FALSE(e->ray->isAim);
  ASSERT_FALSE(e->RagdollRigidbodys.empty());
  for (size_t i = 0; i < e->RagdollRigidbodys.size(); ++i) {
    EXPECT_FALSE(e->RagdollRigidbodys[i]->isKinematic);
    EXPECT_FALSE(e->RagdollColliders[i]->isTrigger);
  }
  EXPECT_FALSE(e->anim->enabled()) << "the controller stops at the end of the frame";
  EXPECT_FALSE(e->m_rig->isKinematic);

  // A second contact on the dead enemy changes nothing, and the volley fires no more.
  attack->SetActive(false);
  // A tick with the box switched off ends the old overlap, so switching it on again could count as
  // a new contact.
  stage.Tick();
  attack->SetActive(true);
  // The dead enemy's own collider is off and may report nothing, so the handler is also called
  // directly to test its check for a dead enemy.
  e->OnTrigger(*attack->Get<engine::Collider>());
  stage.Tick(60);
  EXPECT_EQ(mgr->killCount, 1);
  EXPECT_EQ(e->bullets.size(), 2u);
  for (auto& b : e->bullets) EXPECT_EQ(b->bulletState, BulletState::Fly) << "shots fly on";
  EXPECT_GT(e->RagdollRigidbodys[0]->transform().position().y, 2) << "pushed up";
  stage.Tick(120);
  EXPECT_LT(e->RagdollRigidbodys[0]->transform().position().y, 0.6f) << "then down";
}

TEST_F(EnemyTest, RestartStandsTheEnemyUpIdleAndUnseen) {
  Enemy* e = Spawn(0, 0);
  engine::Vec3 angles = e->transform().eulerAngles();
  ASSERT_TRUE(stage.TickUntil([&] { return e->bullets.size() == 2; }));
  // Copied before the death and the restart, so that this very volley can be asked about later,
  // whatever the enemy's field holds by then.
  engine::TaskHandle volley = e->enumerator;
  e->SetDead();
  // Half a second lets the ragdoll move, so the position and angles checked below have something
  // to be restored from.
  stage.Tick(30);
  Restart();
  EXPECT_FALSE(engine::Scheduler::Of(stage.world()).IsRunning(volley));
  EXPECT_EQ(e->state, EnemyState::Idle);
  EXPECT_FALSE(e->isSeePlayer);
  EXPECT_EQ(e->attackTimer, 0);
  EXPECT_TRUE(e->collider->enabled());
  EXPECT_TRUE(e->goFill->activeSelf());
  EXPECT_TRUE(e->goActive->activeSelf());
  EXPECT_FALSE(e->goDead->activeSelf());
  EXPECT_TRUE(e->ray->isAim);
  EXPECT_FALSE(LineShown(e));
  EXPECT_EQ(e->transform().position(), e->spawnPos);
  EXPECT_NEAR(glm::distance(e->transform().eulerAngles(), angles), 0, 1e-3f);
  // What stands above holds as soon as the message returns; the physics flags and the controller
  // are checked one frame later. The same tick looks for the target again, so isSeePlayer goes
  // from false to true.
  stage.Tick();
  for (size_t i = 0; i < e->RagdollRigidbodys.size(); ++i) {
    EXPECT_TRUE(e->RagdollRigidbodys[i]->isKinematic);
    EXPECT_TRUE(e->RagdollColliders[i]->isTrigger);
  }
  EXPECT_TRUE(e->anim->enabled());
  EXPECT_TRUE(e->m_rig->isKinematic);
  for (auto& b : e->bulletsPool) EXPECT_FALSE(b->object().activeSelf());
  EXPECT_TRUE(e->bullets.empty()) << "every bullet is parked";
  EXPECT_TRUE(e->isSeePlayer) << "the target in range is seen again";
  EXPECT_EQ(e->state, EnemyState::Idle);
}

TEST_F(EnemyTest, OnlyAnEngagedEnemyOutsideTheViewIsOutOfView) {
  Enemy* e = Spawn(0, 0);
  // The view matters only for an enemy that is both engaged and alive: at x = 60 just one of the
  // three combinations answers false.
  struct Case {
    engine::Vec3 enemyPos;
    bool seen;
    bool dead;
    bool inView;
  };
  // The camera at (0, 40, 0) looks straight down; the view reaches about 23 units out at y 0.
  const Case cases[] = {
      {{0, 0, 0}, true, false, true},   {{60, 0, 0}, true, false, false},
      {{60, 0, 0}, false, false, true}, {{60, 0, 0}, true, true, true},
      {{0, 50, 0}, true, false, false},  // behind the camera
  };
  // No tick runs between the cases, so the enemy's own update cannot overwrite the values set
  // here.
  for (const Case& c : cases) {
    e->transform().SetPosition(c.enemyPos);
    e->isSeePlayer = c.seen;
    e->state = c.dead ? EnemyState::Dead : EnemyState::Idle;
    EXPECT_EQ(e->IsInView(), c.inView) << c.enemyPos.x << " " << c.enemyPos.y;
  }
}

}  // namespace
}  // namespace game
