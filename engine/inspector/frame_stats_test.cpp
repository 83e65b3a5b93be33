// Frame stats: each frame's phase times, draw calls and allocations, and the once-a-second line.
#include "engine/inspector/frame_stats.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/allocation_count.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

// Allocates `count` times in each update (kept, so that no allocation can be left out).
class Allocating : public Component {
 public:
  int count = 0;
  std::vector<std::unique_ptr<int>> kept;
  void OnUpdate() override {
    kept.clear();
    kept.reserve(count);
    for (int i = 0; i < count; ++i) kept.push_back(std::make_unique<int>(i));
  }
};

TEST(FrameStats, RecordsEachFramesAllocationsAndLogsOneLineASecond) {
  ASSERT_TRUE(AllocationsCounted());  // this test program links the counting allocator
  Stage stage;
  FrameStats& stats = FrameStats::Of(stage.world());
  stats.printEverySecond = true;
  stage.world().CreateObject("allocator")->Add<Allocating>()->count = 7;
  stage.Tick(130);  // 1/60 s frames: two seconds and a little more

  ASSERT_EQ(stats.size(), 129u);  // frame 129 is recorded when frame 130 begins
  const FrameRecord& last = *stats.newest();
  EXPECT_EQ(last.frame, 128);
  EXPECT_GE(last.timings.allocations, 7u);
  EXPECT_GT(last.timings.totalSeconds, 0);
  EXPECT_GE(last.timings[FramePhase::Updates], 0);
  EXPECT_EQ(last.drawCalls, 0);  // headless

  std::vector<std::string> lines;
  for (const std::string& text : stage.log().Texts(LogLevel::Info))
    if (text.starts_with("stats: ")) lines.push_back(text);
  ASSERT_EQ(lines.size(), 2u);
  for (const char* part : {"fps ", "| ms input ", " physics ", " updates ", " cleanup ", " = cpu ",
                           "| present 0.00 ", "| draws 0 ", "| allocs "})
    EXPECT_NE(lines[0].find(part), std::string::npos) << part << " in " << lines[0];
}

TEST(FrameStats, KeepsTheLastTenSecondsOnly) {
  Stage stage;
  FrameStats& stats = FrameStats::Of(stage.world());
  stage.Tick(static_cast<int>(FrameStats::kHistory) + 50);
  ASSERT_EQ(stats.size(), FrameStats::kHistory);
  EXPECT_EQ(stats.at(0).frame, 49);
  EXPECT_EQ(stats.newest()->frame, static_cast<long>(FrameStats::kHistory) + 48);
}

TEST(FrameStats, HeldWorldPassesNoTimeUntilStepped) {
  Stage stage;
  World& world = stage.world();
  stage.Tick(3);
  double before = world.time().time;
  world.SetHeld(true);
  stage.Tick(5);
  EXPECT_EQ(world.time().time, before);
  EXPECT_EQ(world.lastFrameTimings().fixedSteps, 0);
  world.StepHeld(1);
  stage.Tick(3);
  EXPECT_NEAR(world.time().time, before + 1.0 / 60, 1e-6);
  world.SetHeld(false);
  stage.Tick(1);
  EXPECT_NEAR(world.time().time, before + 2.0 / 60, 1e-6);
}

}  // namespace
}  // namespace engine
