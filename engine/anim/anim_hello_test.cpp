// Hello, anim: a clip that turns one bone, an animator with two states, and a trigger that
// cross-fades the figure from one to the other.
#include <gtest/gtest.h>

#include "engine/anim/anim.h"
#include "engine/anim/animation_controller.h"
#include "engine/assets/object_builder.h"
#include "engine/assets/resources.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"

namespace engine {
namespace {

TEST(AnimHello, ATriggerFadesTheFigureIntoItsStatesPose) {
  TempAssets files;
  // Keys are [time, x, y, z] with the turn in degrees. A clip with one key holds the arm at that
  // angle, so the value expected after the fade does not depend on the clip time.
  files.Write("Anim/Rest.json", R"({"kind": "clip", "length": 1, "tracks": {
    "arm": {"rotation": [[0, 0, 0, 0]]}}})");
  files.Write("Anim/Wave.json", R"({"kind": "clip", "length": 1, "tracks": {
    "arm": {"rotation": [[0, 0, 0, 80]]}}})");
  files.Write("Anim/Greeter.json", R"({"kind": "animator", "default": "Rest", "fade": 0.1,
    "states": {"Rest": {"clip": "Anim/Rest", "loop": true},
               "Wave": {"clip": "Anim/Wave", "loop": true}},
    "triggers": {"Wave": "Wave", "Rest": "Rest"}})");
  files.Write("Greeter.json", R"({"kind": "template", "name": "Greeter",
    "components": [{"type": "AnimationController", "controller": "Anim/Greeter"}],
    "children": [{"name": "arm"}]})");
  // The files have to be in place first: creating the component loads its graph, looks up "arm"
  // and enters Rest without a fade.
  Stage stage({.assetsDir = files.dir(), .dt = 0.02f});
  SceneObject* figure = Instantiate(stage.world(), *Resources::Of(stage.world()).Load("Greeter"));
  auto* animator = figure->Get<AnimationController>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->stateName(), "Rest");

  animator->SetTrigger("Wave");
  // Two steps bring the fade to 0.04 of 0.1 s, a blend of 0.4, with the arm at about 32 degrees.
  stage.Tick(2);
  EXPECT_TRUE(animator->fading());
  stage.Tick(5);  // past the 0.1 s fade
  EXPECT_FALSE(animator->fading());
  EXPECT_EQ(animator->stateName(), "Wave");
  EXPECT_NEAR(figure->Find("arm")->transform().localEulerAngles().z, 80, 1e-3);
  // A clip path with no matching child would have been logged as an error here.
  EXPECT_EQ(stage.log().Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace engine
