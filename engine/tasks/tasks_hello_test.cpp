// Hello, tasks: a routine that waits half a second of game time, then a frame, then another
// task; the scheduler steps it once a frame and tells when it has ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tasks/tasks.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

Routine Blink(std::vector<std::string>& said) {
  said.push_back("blink");
  co_yield Wait::NextFrame();
}

Routine Greet(World& world, std::vector<std::string>& said) {
  said.push_back("hello");
  co_yield Wait::Seconds(0.5f);
  said.push_back("half a second later, frame " + std::to_string(world.time().frameCount));
  co_yield Wait::Task(Scheduler::Of(world).Start(Blink(said)));
  said.push_back("after the blink");
}

TEST(TasksHello, ARoutineWaitsForTimeAndForAnotherTask) {
  Stage stage(Stage::Options{.dt = 0.1f});
  std::vector<std::string> said;
  TaskHandle greeting = Scheduler::Of(stage.world()).Start(Greet(stage.world(), said));
  EXPECT_EQ(said, std::vector<std::string>{"hello"}) << "the first step runs at once";
  stage.Tick(10);
  EXPECT_EQ(said, (std::vector<std::string>{"hello", "half a second later, frame 4", "blink",
                                            "after the blink"}));
  EXPECT_FALSE(Scheduler::Of(stage.world()).IsRunning(greeting));
}

}  // namespace
}  // namespace engine
