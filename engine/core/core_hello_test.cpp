// Hello, core: a component on a scene object hears its hooks in order, and a Ref to it reads
// null once the end of the frame in which it was destroyed has removed it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

// Turns its object about Y at 90 degrees a second of game time.
struct Spinner : Component {
  explicit Spinner(std::vector<std::string>* heard) : heard(heard) {}
  std::vector<std::string>* heard;
  float yaw = 0;
  void OnCreate() override { heard->push_back("create"); }
  void OnEnable() override { heard->push_back("enable"); }
  void OnStart() override { heard->push_back("start"); }
  void OnUpdate() override {
    yaw += 90 * world().time().deltaTime;
    transform().SetLocalEulerAngles({0, yaw, 0});
  }
  void OnDestroy() override { heard->push_back("destroy"); }
};

TEST(CoreHello, AComponentLivesThroughItsHooksAndItsRefReadsNullOnceRemoved) {
  Stage stage(Stage::Options{.dt = 0.5f});
  World& world = stage.world();
  std::vector<std::string> heard;
  SceneObject* top = world.CreateObject("Top");
  Ref<Spinner> ref(top->Add<Spinner>(&heard));
  EXPECT_EQ(heard, (std::vector<std::string>{"create", "enable"})) << "both as it is added";
  stage.Tick();
  EXPECT_EQ(heard, (std::vector<std::string>{"create", "enable", "start"}));
  EXPECT_NEAR(top->transform().eulerAngles().y, 45, 1e-3);

  world.Destroy(top);
  EXPECT_TRUE(ref) << "destroyed at the end of the frame, not before";
  stage.Tick();
  EXPECT_FALSE(ref);
  EXPECT_EQ(heard.back(), "destroy");
  EXPECT_EQ(world.FindObject("Top"), nullptr);
}

}  // namespace
}  // namespace engine
