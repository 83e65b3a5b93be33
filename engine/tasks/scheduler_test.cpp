// Routines in use: the four waits, stopping, and faults that end only their own task.
#include "engine/tasks/scheduler.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/stage.h"

namespace engine {
namespace {

// Keeps both references across its waits, so the vector and the World must outlive its last step.
// The frame is recorded before each yield, so a count of 3 needs a fourth step to leave the loop
// and end.
Routine Steps(std::vector<long>& frames, World& w, int count) {
  for (int i = 0; i < count; ++i) {
    frames.push_back(w.time().frameCount);
    co_yield Wait::NextFrame();
  }
}

Routine AfterSeconds(float s, bool& done) {
  co_yield Wait::Seconds(s);
  done = true;
}

TEST(Scheduler, FirstStepRunsInsideStartAndTheNextInTheNextFrame) {
  Stage stage;
  World& w = stage.world();
  std::vector<long> frames;
  Scheduler& s = Scheduler::Of(w);
  TaskHandle h = s.Start(Steps(frames, w, 3));
  EXPECT_EQ(frames, std::vector<long>{0});
  stage.Tick();
  EXPECT_EQ(frames, (std::vector<long>{0}));  // never twice in the frame of the yield
  stage.Tick(3);
  EXPECT_EQ(frames, (std::vector<long>{0, 1, 2}));
  EXPECT_FALSE(s.IsRunning(h));
}

TEST(Scheduler, SecondsAreScaledGameTime) {
  Stage stage(Stage::Options{.dt = 0.1f});
  World& w = stage.world();
  bool done = false;
  Scheduler::Of(w).Start(AfterSeconds(0.5f, done));
  w.time().timeScale = 0;
  stage.Tick(20);
  EXPECT_FALSE(done);
  w.time().timeScale = 1;
  // resumeAt was fixed at 0.5 when the routine yielded. Four ticks of 0.1 reach about 0.4, and the
  // next two pass 0.5.
  stage.Tick(4);
  EXPECT_FALSE(done);
  stage.Tick(2);
  EXPECT_TRUE(done);
}

TEST(Scheduler, WaitsForAnotherTaskAndForTheFrameEnd) {
  Stage stage;
  World& w = stage.world();
  Scheduler& s = Scheduler::Of(w);
  std::vector<std::string> order;
  // A lambda coroutine reads its captures from the lambda object, not from its own frame, so inner
  // and outer must stay alive until their routines end.
  auto inner = [&]() -> Routine {
    order.push_back("inner 1");
    co_yield Wait::NextFrame();
    order.push_back("inner 2");
  };
  auto outer = [&]() -> Routine {
    co_yield Wait::Task(s.Start(inner()));
    order.push_back("outer after inner");
    co_yield Wait::FrameEnd();
    order.push_back("frame end");
  };
  s.Start(outer());
  // Frame 0 resumes nothing. In frame 1 outer is looked at first and still finds inner running,
  // then inner ends. In frame 2 outer resumes, and its frame-end wait is met in that same frame.
  stage.Tick(3);
  EXPECT_EQ(order,
            (std::vector<std::string>{"inner 1", "inner 2", "outer after inner", "frame end"}));
}

TEST(Scheduler, StopsByHandleRoutineAndName) {
  Stage stage;
  World& w = stage.world();
  Scheduler& s = Scheduler::Of(w);
  std::vector<long> a, b, c;
  TaskHandle ha = s.Start(Steps(a, w, 10));
  Routine rb = Steps(b, w, 10);
  // Start gets a copy of the handle that shares the coroutine frame, which is how Stop(rb) finds
  // the task.
  s.Start(rb);
  s.Start(Steps(c, w, 10).Named("blink"));
  stage.Tick();
  s.Stop(ha);
  s.Stop(rb);
  s.Stop("blink");
  stage.Tick(3);
  // Each ran only its first step: the frame of its start cannot resume it.
  EXPECT_EQ(a.size(), 1u);
  EXPECT_EQ(b.size(), 1u);
  EXPECT_EQ(c.size(), 1u);
  EXPECT_EQ(s.runningCount(), 0u);
}

TEST(Scheduler, AFaultEndsOnlyItsTaskAndAnOwnerlessHostEndsItsTasks) {
  Stage stage;
  World& w = stage.world();
  Scheduler& s = Scheduler::Of(w);
  auto faulty = []() -> Routine {
    co_yield Wait::NextFrame();
    throw std::runtime_error("bad step");
  };
  std::vector<long> healthy, owned;
  s.Start(faulty().Named("faulty"));
  s.Start(Steps(healthy, w, 5));
  SceneObject* host = w.CreateObject("host");
  struct Host : Component {};
  s.Start(Steps(owned, w, 5), host->Add<Host>());
  stage.Tick();
  w.Destroy(host);
  stage.Tick(5);
  EXPECT_TRUE(stage.log().Has(LogLevel::Error, "task faulty failed: bad step"));
  EXPECT_EQ(healthy.size(), 5u);
  // Start records frame 0 and the first tick after Destroy records frame 1, so the owner still
  // counts as alive in that pass; the next one finds it gone and ends the task.
  EXPECT_EQ(owned.size(), 2u);
}

}  // namespace
}  // namespace engine
