/*
 * Drives an AnimationController frame by frame on a small figure and checks bone transforms, state
 * names and log lines. The fixture writes clips, graph and template as JSON, then starts a Stage
 * on that folder and instantiates the figure, which enters its default state at once. Tests pull
 * triggers, tick a fixed step and compare with values worked out from the linear keys. Tests of
 * faulty files write more of them into the same folder and clear the log before loading, so that
 * only their own lines are compared.
 */
#include "engine/anim/animation_controller.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/object_builder.h"
#include "engine/assets/resources.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"

namespace engine {
namespace {

using nlohmann::json;

// At this step Lift's 0.5 s take 25 frames. The tests tick at least one frame past the end of a
// fade or clip, so that rounding in the summed time cannot decide the result.
constexpr float kDt = 0.02f;

// A two-bone figure "fig/a/b" with a small animator. Fades are 0.1 s (five frames).
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Write("Anim/Still", Clip(1, {{"a", {{"rotation", {{0, 0, 0, 0}}}}}}));
    Write("Anim/Turn", Clip(1, {{"a", {{"rotation", {{0, 0, 60, 0}}}}}}));
    // Swing turns a by 180 degrees per second during its first half second: 0.1 s gives 18
    // degrees.
    Write("Anim/Swing", Clip(1, {{"a", {{"rotation", {{0, 0, 0, 0}, {0.5, 0, 90, 0}}}}}}));
    // Lift starts at b's rest height of 1 and moves b only, while the other clips move a only.
    Write("Anim/Lift", Clip(0.5f, {{"a/b", {{"position", {{0, 0, 1, 0}, {0.5, 0, 2, 0}}}}}}));
    // Lift and Hold play the same clip and differ only in "next". A trigger given as plain text
    // takes the graph's 0.1 s fade; those with fade 0 show the new state's pose from the first
    // tick.
    Write("Anim/Graph", {{"kind", "animator"},
                         {"default", "Still"},
                         {"fade", 0.1},
                         {"states",
                          {{"Still", {{"clip", "Anim/Still"}, {"loop", true}}},
                           {"Turn", {{"clip", "Anim/Turn"}, {"loop", true}}},
                           {"Swing", {{"clip", "Anim/Swing"}, {"loop", true}}},
                           {"Lift", {{"clip", "Anim/Lift"}, {"next", "Still"}}},
                           {"Hold", {{"clip", "Anim/Lift"}}}}},
                         {"triggers",
                          {{"Still", "Still"},
                           {"Turn", "Turn"},
                           {"Swing", {{"state", "Swing"}, {"fade", 0}}},
                           {"Lift", {{"state", "Lift"}, {"fade", 0}}},
                           {"Hold", {{"state", "Hold"}, {"fade", 0}}}}}});
    Write("Fig", {{"kind", "template"},
                  {"name", "fig"},
                  {"components", {{{"type", "AnimationController"}, {"controller", "Anim/Graph"}}}},
                  {"children",
                   {{{"name", "a"},
                     {"transform", {{"position", {0, 1, 0}}}},
                     {"children", {{{"name", "b"}, {"transform", {{"position", {0, 1, 0}}}}}}}}}}});
    // The Stage comes after the files because Instantiate already loads the graph and its clips.
    Stage::Options options;
    options.assetsDir = assets_.dir();
    options.dt = kDt;
    stage_ = std::make_unique<Stage>(options);
    fig_ = Instantiate(world(), *Resources::Of(world()).Load("Fig"));
    anim_ = fig_->Get<AnimationController>();
  }

  // Linear easing lets a test work out a pose between two keys by simple proportion.
  static json Clip(float length, json tracks) {
    return {{"kind", "clip"}, {"length", length}, {"easing", "linear"}, {"tracks", tracks}};
  }
  void Write(const std::string& path, const json& j) { assets_.Write(path + ".json", j.dump()); }

  World& world() { return stage_->world(); }
  // A() and B() look the bone up at each call and dereference the result, so B() must not be used
  // once a test has removed b.
  Transform& A() { return fig_->Find("a")->transform(); }
  Transform& B() { return fig_->Find("a/b")->transform(); }
  // Maps angles above 180 to negative ones, 350 to -10 for instance, so that comparisons around
  // zero work.
  float YawA() {
    float y = A().localEulerAngles().y;
    return y > 180 ? y - 360 : y;
  }

  // Declared before stage_ and so destroyed after it: the folder outlasts the World that reads
  // from it. The raw pointers below are good only while stage_ lives.
  TempAssets assets_;
  std::unique_ptr<Stage> stage_;
  SceneObject* fig_ = nullptr;
  AnimationController* anim_ = nullptr;
};

// A bone removed while its figure plays is left alone from then on; the others play on.
TEST_F(AnimatorTest, ABoneRemovedDuringPlayIsLeftOutAndTheOthersPlayOn) {
  anim_->SetTrigger("Lift");
  stage_->Tick(3);
  SceneObject* b = fig_->Find("a/b");
  // Lift is animating b at this moment. The controller looks at its bone handles again when the
  // World's removal count changes, and then skips the bone that is gone.
  world().Destroy(b);
  stage_->Tick();
  EXPECT_EQ(fig_->Find("a/b"), nullptr);
  // Entering a state snapshots the bones for the fade, which must also pass over the missing one.
  // After five frames Swing has turned a by 18 degrees.
  anim_->SetTrigger("Swing");
  stage_->Tick(5);
  EXPECT_GT(YawA(), 10);
  EXPECT_EQ(stage_->log().Count(LogLevel::Error), 0u);
}

TEST_F(AnimatorTest, StartsInTheDefaultStateWithoutLogging) {
  stage_->Tick();
  EXPECT_EQ(anim_->stateName(), "Still");
  // The default state is entered with a fade length of 0, which never counts as fading.
  EXPECT_FALSE(anim_->fading());
  EXPECT_EQ(stage_->log().Count(LogLevel::Error), 0u);
  EXPECT_EQ(stage_->log().Count(LogLevel::Warning), 0u);
}

TEST_F(AnimatorTest, TriggerCrossFadesIntoItsStatesPose) {
  stage_->Tick();
  anim_->SetTrigger("Turn");
  // The state changes inside SetTrigger; only the pose waits for the next tick.
  EXPECT_EQ(anim_->stateName(), "Turn");
  stage_->Tick(2);
  EXPECT_TRUE(anim_->fading());
  // The blend is 0.04 / 0.1 = 0.4, so the yaw is near 24 degrees.
  EXPECT_GT(YawA(), 5);
  EXPECT_LT(YawA(), 55);
  stage_->Tick(4);
  EXPECT_FALSE(anim_->fading());
  EXPECT_NEAR(YawA(), 60, 1e-3);
}

TEST_F(AnimatorTest, FadeInterruptedByAnotherTriggerStartsFromTheCurrentPose) {
  stage_->Tick();
  anim_->SetTrigger("Turn");
  stage_->Tick(2);
  float reached = YawA();
  anim_->SetTrigger("Still");
  // One frame blends a fifth of the way from about 24 degrees to 0, giving about 19. A fade that
  // started from Turn's full 60 degrees would give 48 and fail the comparison with reached.
  stage_->Tick();
  EXPECT_LT(YawA(), reached);
  EXPECT_GT(YawA(), 0);
  stage_->Tick(5);
  EXPECT_NEAR(YawA(), 0, 1e-3);
}

TEST_F(AnimatorTest, OnceClipGoesOnToItsNextStateOrHoldsItsLastPose) {
  anim_->SetTrigger("Lift");
  stage_->Tick(10);  // 0.2 s: still lifting
  EXPECT_EQ(anim_->stateName(), "Lift");
  EXPECT_NEAR(B().localPosition().y, 1.4f, 1e-4);
  // Frame 26 lies at 0.52 s. Reaching the clip's end enters "next" with the graph's own fade,
  // although the trigger that started Lift had none.
  stage_->Tick(16);  // past 0.5 s
  EXPECT_EQ(anim_->stateName(), "Still");
  stage_->Tick(10);
  // Back in a state that leaves b alone: b is at rest again.
  EXPECT_NEAR(B().localPosition().y, 1, 1e-4);

  anim_->SetTrigger("Hold");
  // Two seconds are four times the clip's length. Without a next state the time is held at the
  // length, so b stays at the last key.
  stage_->Tick(100);
  EXPECT_EQ(anim_->stateName(), "Hold");
  EXPECT_NEAR(B().localPosition().y, 2, 1e-4);
}

TEST_F(AnimatorTest, RetriggerReplaysAOnceClipButLeavesALoopRunning) {
  anim_->SetTrigger("Swing");
  stage_->Tick(10);
  float time = anim_->stateTime();
  // SetTrigger returns early when the target is the playing state and loops, so the clip time is
  // untouched.
  anim_->SetTrigger("Swing");
  EXPECT_FLOAT_EQ(anim_->stateTime(), time);

  anim_->SetTrigger("Hold");
  stage_->Tick(10);
  // Hold does not loop, so it is entered again and its time is 0 even before the next tick.
  anim_->SetTrigger("Hold");
  EXPECT_FLOAT_EQ(anim_->stateTime(), 0);
}

// A trigger the animator lacks (a stale or broken file) changes nothing, and says so once per
// name rather than at every pull.
TEST_F(AnimatorTest, UnknownTriggerChangesNothingAndIsOneWarningPerName) {
  anim_->SetTrigger("Swing");
  stage_->Tick(7);
  stage_->log().Clear();
  float time = anim_->stateTime();
  for (int i = 0; i < 3; ++i) {
    anim_->SetTrigger("Victory");
    anim_->SetTrigger("");
  }
  EXPECT_EQ(anim_->stateName(), "Swing");
  EXPECT_FLOAT_EQ(anim_->stateTime(), time);
  // Six pulls of two names leave two warnings, in the order of the first pulls. The size is
  // asserted because the lines below index into the list.
  auto warnings = stage_->log().Texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find(" has no trigger \"Victory\"; pulling it on "), std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[1].find(" has no trigger \"\"; pulling it on "), std::string::npos)
      << warnings[1];
  EXPECT_EQ(stage_->log().lines().size(), 2u);
}

TEST_F(AnimatorTest, DisabledAnimatorLeavesTheBonesWhereOthersPutThem) {
  anim_->SetTrigger("Swing");
  stage_->Tick(5);
  // Disabling stops the updates and marks the controller to fade when it is next enabled.
  anim_->SetEnabled(false);
  A().SetLocalEulerAngles({30, 0, 0});
  B().SetLocalPosition({0, 5, 0});
  anim_->SetTrigger("Turn");  // noted, but nothing moves while disabled
  stage_->Tick(30);
  EXPECT_NEAR(A().localEulerAngles().x, 30, 1e-3);
  EXPECT_NEAR(B().localPosition().y, 5, 1e-4);

  // Enabled again, it blends from where the bones lie back into its state.
  anim_->SetEnabled(true);
  stage_->Tick();
  EXPECT_TRUE(anim_->fading());
  // One frame into the fade b is at 5 - 0.2 * 4 = 4.2; a jump straight to the rest pose would give
  // 1.
  EXPECT_GT(B().localPosition().y, 1.5f);
  stage_->Tick(5);
  EXPECT_EQ(anim_->stateName(), "Turn");
  EXPECT_NEAR(YawA(), 60, 1e-3);
  EXPECT_NEAR(A().localEulerAngles().x, 0, 1e-3);
  EXPECT_NEAR(B().localPosition().y, 1, 1e-4);
}

TEST_F(AnimatorTest, GraphFaultsAreLoggedAndTheRestOfTheGraphKept) {
  Write("Anim/Broken",
        {{"kind", "animator"},
         {"default", "Nowhere"},
         {"states", {{"Still", {{"clip", "Anim/Missing"}, {"loop", true}, {"next", "X"}}}}},
         {"triggers", {{"Go", "Away"}, {"Still", "Still"}}}});
  stage_->log().Clear();
  Resources& resources = Resources::Of(world());
  const ControllerGraph* g = ControllerGraph::Load(resources, "Anim/Broken").get();
  ASSERT_NE(g, nullptr);
  // A controller on this graph would enter no state at creation.
  EXPECT_EQ(g->defaultState(), nullptr);
  EXPECT_EQ(g->Trigger("Go"), nullptr);
  ASSERT_NE(g->Trigger("Still"), nullptr);
  ASSERT_NE(g->State("Still"), nullptr);
  EXPECT_TRUE(g->State("Still")->next.empty());
  // A missing clip is replaced by an empty one, not by null: the controller dereferences a state's
  // clip without checking it.
  EXPECT_TRUE(g->State("Still")->clip->tracks().empty());
  EXPECT_EQ(ControllerGraph::Load(resources, "Anim/Still"), nullptr);  // a clip, not an animator
  // The whole list is compared, so the order of the checks counts too: clips, next states,
  // triggers, then the default state.
  EXPECT_EQ(
      stage_->log().Texts(LogLevel::Error),
      (std::vector<std::string>{"animation: no clip at Anim/Missing",
                                "Anim/Broken.json: state Still goes on to a missing state \"X\"",
                                "Anim/Broken.json: trigger Go leads to a missing state \"Away\"",
                                "Anim/Broken.json: the default state \"Nowhere\" does not exist",
                                "animation: no animator at Anim/Still"}));
}

TEST_F(AnimatorTest, MissingBonesAndControllersAreLoggedAndTheRestPlays) {
  Write("Anim/Far", {{"kind", "animator"},
                     {"default", "Still"},
                     {"states", {{"Still", {{"clip", "Anim/FarClip"}, {"loop", true}}}}}});
  // Only "a" exists in the figure. The path without a bone is logged and skipped, and the track
  // for a must still reach its bone.
  Write("Anim/FarClip", Clip(1, {{"a", {{"rotation", {{0, 0, 60, 0}}}}},
                                 {"a/nope", {{"rotation", {{0, 0, 60, 0}}}}}}));
  Write("FarFig", {{"kind", "template"},
                   {"name", "far"},
                   {"components", {{{"type", "AnimationController"}, {"controller", "Anim/Far"}}}},
                   {"children", {{{"name", "a"}}}}});
  stage_->log().Clear();
  SceneObject* far = Instantiate(world(), *Resources::Of(world()).Load("FarFig"));
  auto* bare = world().CreateObject("bare")->Add<AnimationController>();
  // With no graph loaded, SetTrigger finds no trigger and returns without adding a log line.
  bare->SetTrigger("Still");
  stage_->Tick();
  float yaw = far->Find("a")->transform().localEulerAngles().y;
  EXPECT_NEAR(yaw, 60, 1e-3);
  EXPECT_EQ(bare->stateName(), "");
  EXPECT_EQ(stage_->log().Texts(LogLevel::Error),
            (std::vector<std::string>{"AnimationController on far: no bone at a/nope (Anim/Far)",
                                      "AnimationController on bare names no controller"}));
}

}  // namespace
}  // namespace engine
