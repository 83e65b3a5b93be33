// Tweens in use: moving, turning, fading and shaking on either clock, ending, stopping, and
// outliving what they move.
#include <gtest/gtest.h>

#include "engine/core/allocation_count.h"
#include "engine/core/world.h"
#include "engine/testing/stage.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/alpha_group.h"

namespace engine {
namespace {

constexpr float kDt = 0.1f;

Stage::Options TenthSecondFrames() {
  Stage::Options o;
  o.dt = kDt;
  return o;
}

TEST(Tween, MovesWithOutQuadAndCompletesOnceAtTheEnd) {
  Stage stage(TenthSecondFrames());
  SceneObject* o = stage.world().CreateObject("box");
  int done = 0;
  Tween t = tween::MoveLocal(o->transform(), {10, 0, 0}, 1.0f, {.onDone = [&] { ++done; }});

  stage.Tick(5);  // half way in time: out-quad has covered three quarters
  EXPECT_NEAR(o->transform().localPosition().x, 7.5f, 1e-4);
  EXPECT_TRUE(t.running());
  stage.Tick(5);
  EXPECT_NEAR(o->transform().localPosition().x, 10.0f, 1e-4);
  EXPECT_FALSE(t.running());
  EXPECT_EQ(done, 1);
  // The state has left the list by now, so further ticks cannot call back again.
  stage.Tick(3);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(TweenSystem::Of(stage.world()).runningCount(), 0u);
}

TEST(Tween, UnscaledClockRunsWhileGameTimeIsStopped) {
  Stage stage(TenthSecondFrames());
  World& w = stage.world();
  SceneObject* scaled = w.CreateObject("scaled");
  SceneObject* unscaled = w.CreateObject("unscaled");
  // Scaled tweens now advance by zero: they are still applied each frame, but at progress 0, which
  // writes the starting scale back.
  w.time().timeScale = 0;
  tween::ScaleLocal(scaled->transform(), Vec3(0), 0.3f);
  tween::ScaleLocal(unscaled->transform(), Vec3(0), 0.3f, {.clock = TweenClock::Unscaled});
  stage.Tick(3);
  EXPECT_EQ(scaled->transform().localScale(), Vec3(1));
  EXPECT_NEAR(glm::length(unscaled->transform().localScale()), 0, 1e-5);
}

TEST(Tween, StopLeavesTheValueAndSkipsTheCallback) {
  Stage stage(TenthSecondFrames());
  SceneObject* o = stage.world().CreateObject("box");
  bool done = false;
  Tween t = tween::MoveLocal(o->transform(), {0, 10, 0}, 1.0f,
                             {.ease = Ease::Linear, .onDone = [&] { done = true; }});
  stage.Tick(3);
  t.Stop();
  stage.Tick(10);
  // Three linear tenths of the way to 10 make 3; the first tick after the stop drops the state
  // without applying it.
  EXPECT_NEAR(o->transform().localPosition().y, 3.0f, 1e-4);
  EXPECT_FALSE(done);
  EXPECT_FALSE(t.running());
}

TEST(Tween, EndsSilentlyWhenItsTargetIsDestroyed) {
  Stage stage(TenthSecondFrames());
  World& w = stage.world();
  SceneObject* o = w.CreateObject("box");
  auto* group = o->Add<AlphaGroup>();
  bool done = false;
  Tween move = tween::MoveLocal(o->transform(), {5, 0, 0}, 0.5f, {.onDone = [&] { done = true; }});
  Tween fade = tween::Fade(*group, 0, 0.5f, {.onDone = [&] { done = true; }});
  // One tick of five, so both tweens are under way when the object goes.
  stage.Tick();
  // The move watches the object's life and the fade the group's; each state is marked ended when
  // its token has expired, before anything is applied.
  w.Destroy(o);
  stage.Tick(10);
  EXPECT_FALSE(done);
  EXPECT_FALSE(move.running());
  EXPECT_FALSE(fade.running());
}

TEST(Tween, FadesAnAlphaGroup) {
  Stage stage(TenthSecondFrames());
  auto* group = stage.world().CreateObject("panel")->Add<AlphaGroup>();
  // Set before the fade is made, as Fade reads its starting value at the call.
  group->alpha = 0;
  tween::Fade(*group, 1, 0.4f, {.ease = Ease::Linear});
  stage.Tick(2);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4);
  stage.Tick(2);
  EXPECT_NEAR(group->alpha, 1.0f, 1e-4);
}

TEST(Tween, RotatesTheShortWayAndLooksAtAPoint) {
  Stage stage(TenthSecondFrames());
  World& w = stage.world();
  SceneObject* o = w.CreateObject("hero");
  o->transform().SetEulerAngles({0, 350, 0});
  tween::RotateTo(o->transform(), {0, 30, 0}, 0.4f, {.ease = Ease::Linear});
  stage.Tick(1);  // a quarter of the 40 degree turn through 0, not 320 degrees back
  // Compared as a difference of angles, since 350 plus 10 may come out as 0 or as 360.
  EXPECT_NEAR(DeltaAngle(o->transform().eulerAngles().y, 0), 0, 0.05f);
  stage.Tick(3);
  EXPECT_NEAR(DeltaAngle(o->transform().eulerAngles().y, 30), 0, 0.05f);

  SceneObject* e = w.CreateObject("enemy");
  e->transform().SetPosition({1, 0, 0});
  tween::LookAt(e->transform(), {1, 0, -5}, 0.2f);
  stage.Tick(2);
  EXPECT_NEAR(glm::distance(e->transform().forward(), Vec3(0, 0, -1)), 0, 1e-4);
}

TEST(Tween, ShakeStaysWithinItsStrengthAndReturnsToWhereItStarted) {
  Stage stage(TenthSecondFrames());
  SceneObject* o = stage.world().CreateObject("shield");
  o->transform().SetLocalPosition({2, 3, 4});
  // Ten jumps in a second put one drawn point at each 0.1 s tick, with the tenth back at zero.
  ShakeSettings shake{.duration = 1.0f, .strength = Vec3(0.5f), .vibration = 10};
  bool done = false;
  tween::Shake(o->transform(), shake, {.onDone = [&] { done = true; }});
  float largest = 0;
  for (int i = 0; i < 9; ++i) {
    stage.Tick();
    Vec3 off = o->transform().localPosition() - Vec3(2, 3, 4);
    // Directions are unit vectors scaled by the strength, so no single axis can pass 0.5; the
    // margin is for rounding.
    EXPECT_LE(std::abs(off.x), 0.5f + 1e-4);
    EXPECT_LE(std::abs(off.y), 0.5f + 1e-4);
    EXPECT_LE(std::abs(off.z), 0.5f + 1e-4);
    largest = std::max(largest, glm::length(off));
  }
  // The bounds above would also hold for an object that never moved; this shows that it did.
  EXPECT_GT(largest, 0.05f);
  stage.Tick();
  EXPECT_TRUE(done);
  EXPECT_NEAR(glm::distance(o->transform().localPosition(), Vec3(2, 3, 4)), 0, 1e-5);
}

TEST(Tween, ShakeWithSnappingKeepsWholeUnits) {
  Stage stage(TenthSecondFrames());
  SceneObject* o = stage.world().CreateObject("camera");
  tween::Shake(o->transform(), {.duration = 0.5f, .strength = Vec3(3), .snapping = true});
  for (int i = 0; i < 5; ++i) {
    stage.Tick();
    Vec3 p = o->transform().localPosition();
    // Rounding comes after the path is sampled, so positions between two drawn points are whole as
    // well.
    EXPECT_EQ(p, glm::round(p));
  }
}

TEST(Tween, AReusableShakeStartedAgainFollowsTheSamePathsAsNewShakesAndEndsAtRest) {
  // Twin stages with the same seed: one starts a new shake each time, the other restarts a kept
  // one. Both draw the same random numbers, so they move alike frame by frame.
  Stage fresh(TenthSecondFrames()), kept(TenthSecondFrames());
  SceneObject* a = fresh.world().CreateObject("shield");
  SceneObject* b = kept.world().CreateObject("shield");
  a->transform().SetLocalPosition({2, 3, 4});
  b->transform().SetLocalPosition({2, 3, 4});
  ShakeSettings shake{.duration = 0.5f, .strength = Vec3(0.5f), .vibration = 10};
  int done = 0;
  ReusableShake reusable({.onDone = [&] { ++done; }});
  // The second round draws a new path from where each stage's random sequence has got to, and the
  // kept shake must carry nothing over from its first run.
  for (int start = 1; start <= 2; ++start) {
    tween::Shake(a->transform(), shake);
    Tween t = reusable.Start(b->transform(), shake);
    EXPECT_EQ(TweenSystem::Of(kept.world()).runningCount(), 1u);
    for (int i = 0; i < 5; ++i) {
      fresh.Tick();
      kept.Tick();
      EXPECT_EQ(a->transform().localPosition(), b->transform().localPosition()) << i;
    }
    EXPECT_FALSE(t.running());
    EXPECT_EQ(done, start);
    EXPECT_NEAR(glm::distance(b->transform().localPosition(), Vec3(2, 3, 4)), 0, 1e-5);
  }
}

TEST(Tween, AReusableShakeRestartedWhileRunningOrFromItsCompletionIsListedOnce) {
  Stage stage(TenthSecondFrames());
  SceneObject* o = stage.world().CreateObject("shield");
  Transform& t = o->transform();
  ShakeSettings shake{.duration = 0.2f, .strength = Vec3(0.5f)};
  int done = 0;
  // Declared before it is given its callback, which needs the object in scope to start it again.
  ReusableShake reusable;
  reusable = ReusableShake({.onDone = [&] {
    if (++done == 1) reusable.Start(t, shake);  // again, from inside the tween phase
  }});
  reusable.Start(t, shake);
  stage.Tick();
  reusable.Start(t, shake);  // over again, from where it stands
  EXPECT_EQ(TweenSystem::Of(stage.world()).runningCount(), 1u);
  // The restart put elapsed back to 0, so the 0.2 s take two more ticks. The callback then starts
  // the shake again in that same tick, which is why one is still running.
  stage.Tick(2);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(TweenSystem::Of(stage.world()).runningCount(), 1u);
  stage.Tick(2);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(TweenSystem::Of(stage.world()).runningCount(), 0u);
}

TEST(Tween, ShakesReuseEndedStatesAllocatingNothingOnceWarmWhileRunningOnesKeepTheirOwn) {
  Stage stage(TenthSecondFrames());
  Transform& a = stage.world().CreateObject("camera")->transform();
  Transform& b = stage.world().CreateObject("shield")->transform();
  b.SetLocalPosition({5, 0, 0});
  ShakeSettings quick{.duration = 0.2f, .strength = Vec3(0.1f)};
  // The warm-up: it makes the one state and sizes the lists, and its end puts the state to rest.
  tween::Shake(a, quick);
  stage.Tick(3);
  ASSERT_TRUE(AllocationsCounted());
  const uint64_t before = AllocationCount();
  for (int i = 0; i < 3; ++i) {
    // The handle is dropped at once, leaving the resting list as the state's only holder after the
    // end, so each round finds the same one again.
    tween::Shake(a, quick);
    stage.Tick(3);
  }
  EXPECT_EQ(AllocationCount() - before, 0u);

  // Two at once, the first one's handle kept: each moves its own object along its own path.
  ShakeSettings slow{.duration = 1.0f, .strength = Vec3(0.5f)};
  Tween first = tween::Shake(a, slow);
  // The first shake has taken the only resting state, so this one gets a state of its own.
  Tween second = tween::Shake(b, slow);
  EXPECT_FALSE(first.SameAs(second));
  stage.Tick(4);
  EXPECT_EQ(TweenSystem::Of(stage.world()).runningCount(), 2u);
  // A box of half-size 0.5 has its corners at 0.5 times the square root of 3; 0.51 adds a little
  // slack.
  EXPECT_LT(glm::distance(a.localPosition(), Vec3(0)), 0.51f * std::sqrt(3.0f));
  EXPECT_LT(glm::distance(b.localPosition(), Vec3(5, 0, 0)), 0.51f * std::sqrt(3.0f));
  stage.Tick(7);
  EXPECT_FALSE(first.running());
  EXPECT_NEAR(glm::distance(a.localPosition(), Vec3(0)), 0, 1e-5);
  EXPECT_NEAR(glm::distance(b.localPosition(), Vec3(5, 0, 0)), 0, 1e-5);
}

TEST(Tween, AShakeWithMoreJumpsThanTheInlinePathHoldsStillEndsAtRest) {
  Random random(5);
  ShakeSettings shake{.duration = 2.0f, .strength = Vec3(1), .vibration = 50};
  ShakePath path(shake, random);
  ASSERT_GT(path.points().size(), ShakePath::kInlinePoints);
  // 50 jumps a second over 2 s give 100 jumps and so 101 points, past the 32 held inline.
  EXPECT_EQ(path.points().size(), 101u);
  EXPECT_EQ(path.At(0), Vec3(0));
  EXPECT_EQ(path.At(1), Vec3(0));
  for (float t = 0; t <= 1; t += 0.01f) EXPECT_LE(glm::length(path.At(t)), std::sqrt(3.0f) + 1e-4f);
  // Drawn again short, the same object holds it inline.
  path.Redraw({.duration = 0.5f}, random);
  EXPECT_EQ(path.points().size(), 6u);
  EXPECT_EQ(path.At(1), Vec3(0));
}

TEST(Tween, ATweenStartedByACompletionBeginsInTheNextFrame) {
  Stage stage(TenthSecondFrames());
  SceneObject* o = stage.world().CreateObject("box");
  Transform& t = o->transform();
  tween::MoveLocal(t, {1, 0, 0}, 0.1f, {.onDone = [&] {
                     tween::MoveLocal(t, {1, 1, 0}, 0.1f, {.ease = Ease::Linear});
                   }});
  // The first move ends here and its callback adds the second, which this phase no longer counts:
  // y is still 0.
  stage.Tick();
  EXPECT_EQ(t.localPosition(), Vec3(1, 0, 0));
  // The second move was made after the first had set its end value, so x starts at 1 and stays
  // there.
  stage.Tick();
  EXPECT_NEAR(t.localPosition().y, 1.0f, 1e-5);
}

}  // namespace
}  // namespace engine
