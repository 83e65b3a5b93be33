// Broken animators and clips: each bad value is one error line naming the file and the JSON
// pointer, it takes its default, and the figure plays on with finite poses whatever the speed.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/animation_controller.h"
#include "engine/assets/object_builder.h"
#include "engine/assets/resources.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"

namespace engine {
namespace {

using nlohmann::json;

// One fault to plant: the pointer is applied to the JSON of Graph() or Swing(), according to file,
// and the error must match word for word.
struct Case {
  const char* file;     // "Anim/Graph" or "Anim/Swing"
  const char* pointer;  // the value spoilt
  const char* value;    // JSON text put there
  const char* error;    // the one error line
};

// The fallback depends on the value: a number or flag takes its default, a bad length becomes the
// last key's time (0.9 s in Swing), and a bad key is dropped while its neighbours stay. With the
// bad "/default" the figure starts in no state at all and stands still until the first "Go" puts
// it into Once.
const Case kCases[] = {
    {"Anim/Graph", "/states/Swing/speed", "1e30",
     "Anim/Graph.json: /states/Swing/speed: 1e30 is out of range (0 to 100); 1 is used"},
    {"Anim/Graph", "/states/Swing/speed", "-2",
     "Anim/Graph.json: /states/Swing/speed: -2 is out of range (0 to 100); 1 is used"},
    {"Anim/Graph", "/states/Swing/speed", "\"fast\"",
     "Anim/Graph.json: /states/Swing/speed: \"fast\" is not a number; 1 is used"},
    {"Anim/Graph", "/states/Swing/loop", "1",
     "Anim/Graph.json: /states/Swing/loop: 1 is not true or false; false is used"},
    {"Anim/Graph", "/fade", "1e30",
     "Anim/Graph.json: /fade: 1e30 is out of range (0 to 10); the default fade is used"},
    {"Anim/Graph", "/triggers/Go/fade", "-1",
     "Anim/Graph.json: /triggers/Go/fade: -1 is out of range (0 to 10); the default fade is used"},
    {"Anim/Graph", "/default", "[\"Swing\"]",
     "Anim/Graph.json: /default: [\"Swing\"] is not a text; nothing is used"},
    {"Anim/Swing", "/length", "1e30",
     "Anim/Swing.json: /length: 1e30 is out of range (0 to 3600); the last key's time is used"},
    {"Anim/Swing", "/length", "\"long\"",
     "Anim/Swing.json: /length: \"long\" is not a number; the last key's time is used"},
    {"Anim/Swing", "/tracks/a/rotation/1/0", "1e30",
     "Anim/Swing.json: /tracks/a/rotation/1/0: 1e30 is out of range (0 to 3600); the key is left "
     "out"},
    {"Anim/Swing", "/tracks/a/rotation/1/0", "-1",
     "Anim/Swing.json: /tracks/a/rotation/1/0: -1 is out of range (0 to 3600); the key is left "
     "out"},
    {"Anim/Swing", "/tracks/a/rotation/1/2", "1e300",
     "Anim/Swing.json: /tracks/a/rotation/1/2: 1e300 is out of range (-1e6 to 1e6); the key is "
     "left out"},
    {"Anim/Swing", "/tracks/a/rotation", "{}",
     "Anim/Swing.json: /tracks/a/rotation: {} is not a list of keys; it is ignored"},
    {"Anim/Swing", "/easing", "\"bouncy\"",
     "Anim/Swing.json: /easing: \"bouncy\" is not \"smooth\" or \"linear\"; smooth is used"},
};

// Each value that a case spoils in the animator is present here, so planting a fault replaces it
// and leaves the rest valid. Once runs the 1 s clip at speed 2 with no next state: it ends after
// 0.5 s, or 25 frames, and holds there until "Go" replays it.
json Graph() {
  return {{"kind", "animator"},
          {"default", "Swing"},
          {"fade", 0.1},
          {"states",
           {{"Swing", {{"clip", "Anim/Swing"}, {"loop", true}, {"speed", 1}}},
            {"Once", {{"clip", "Anim/Swing"}, {"speed", 2}}}}},
          {"triggers", {{"Go", {{"state", "Once"}, {"fade", 0.05}}}}}};
}

// The last key lies at 0.9 s, before the length of 1, so the fallback length differs from the
// written one.
json Swing() {
  return {{"kind", "clip"},
          {"length", 1},
          {"easing", "linear"},
          {"tracks", {{"a", {{"rotation", {{0, 0, 0, 0}, {0.5, 0, 90, 0}, {0.9, 0, 10, 0}}}}}}}};
}

// The only child is the bone that the clip names, so a sound set of files logs no error. The speed
// here multiplies that of the playing state.
json Figure(float speed) {
  return {{"kind", "template"},
          {"name", "fig"},
          {"components",
           {{{"type", "AnimationController"}, {"controller", "Anim/Graph"}, {"speed", speed}}}},
          {"children", {{{"name", "a"}}}}};
}

struct BadAnimation : ::testing::Test {
  // Declared before stage, so the folder is removed only after the World that uses it.
  TempAssets assets;
  std::unique_ptr<Stage> stage;

  // Builds a fresh figure from the given files. The returned object belongs to the new Stage and
  // is gone at the next call.
  SceneObject* Play(const json& graph, const json& clip, float speed) {
    assets.Write("Anim/Graph.json", graph.dump());
    assets.Write("Anim/Swing.json", clip.dump());
    assets.Write("Fig.json", Figure(speed).dump());
    // The old World goes before the new one is made, so two never exist side by side. A new Stage
    // also starts with an empty log and reads the rewritten files instead of resources it has
    // already loaded.
    stage.reset();
    Stage::Options options;
    options.assetsDir = assets.dir();
    options.dt = 0.02f;
    stage = std::make_unique<Stage>(options);
    return Instantiate(stage->world(), *Resources::Of(stage->world()).Load("Fig"));
  }

  // Plays a while, firing the trigger now and then: every pose stays finite.
  void PlaysOnWithFinitePoses(SceneObject* fig, const std::string& what) {
    auto* anim = fig->Get<AnimationController>();
    ASSERT_NE(anim, nullptr) << what;
    for (int i = 0; i < 120; ++i) {
      // Fires at frames 10, 50 and 90. Once has ended by the second and third pull, so those cover
      // a replay from the held end pose.
      if (i % 40 == 10) anim->SetTrigger("Go");
      stage->Tick();
      Quat q = fig->Find("a")->transform().localRotation();
      // A failed assertion leaves only this helper; the caller's loop goes on with its next case.
      ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
                  std::isfinite(q.w))
          << what << " at frame " << i;
    }
  }
};

TEST_F(BadAnimation, EachBadValueIsOneLineAndTheFigurePlaysOn) {
  for (const Case& c : kCases) {
    json graph = Graph(), clip = Swing();
    // Only one of the two files is spoilt; the other is written as it stands.
    json& target = std::string(c.file) == "Anim/Graph" ? graph : clip;
    target[json::json_pointer(c.pointer)] = json::parse(c.value);
    SceneObject* fig = Play(graph, clip, 1);
    // Comparing the full list also catches a second error that follows from the first. The check
    // comes before any tick, so it covers loading alone.
    EXPECT_EQ(stage->log().Texts(LogLevel::Error), std::vector<std::string>{c.error}) << c.pointer;
    PlaysOnWithFinitePoses(fig, c.pointer);
  }
}

TEST_F(BadAnimation, ARunawayControllerSpeedEndsTheClipInsteadOfLeavingTheKeys) {
  // The controller's speed is a plain float field: the largest ones overflow the clip time.
  for (float speed : {3.4e38f, -3.4e38f, 1e20f, 0.0f}) {
    SceneObject* fig = Play(Graph(), Swing(), speed);
    // Unlike a state's speed, this one has no range check that would log an error.
    EXPECT_EQ(stage->log().Count(LogLevel::Error), 0u);
    PlaysOnWithFinitePoses(fig, "speed " + std::to_string(speed));
  }
}

// Samples a parsed clip directly, without World or controller, so the times reach the clip without
// the controller's own limits on them.
TEST(KeySearch, StaysInTheKeysForAnyTime) {
  KeyframeClip clip = KeyframeClip::Parse(Swing(), "Anim/Swing.json");
  // The reference points into clip, which must stay alive while the track is sampled.
  const BoneTrack& track = clip.tracks()[0];
  // The times lie before the first key, on it, between keys, past the last key at 0.9, and outside
  // the finite numbers altogether.
  for (float time : {-1e30f, -1.0f, 0.0f, 0.7f, 1.0f, 1e30f, INFINITY, -INFINITY, NAN})
    for (bool loop : {false, true}) {
      Quat q = clip.SampleRotation(track, time, loop);
      EXPECT_TRUE(std::isfinite(q.w)) << time << (loop ? " looping" : "");
    }
}

}  // namespace
}  // namespace engine
