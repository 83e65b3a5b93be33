#include "engine/platform/vibration.h"

#include <gtest/gtest.h>

#include "engine/platform/silent_vibration.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

// Usage: the game asks the World's vibration for a buzz; headless, the silent backend keeps
// each request with its frame.
TEST(Vibration, HelloHeadlessRequestsAreKeptWithTheirFrame) {
  Stage stage;
  InstallVibration(stage.world());
  Vibration& vibration = Vibration::Of(stage.world());
  EXPECT_STREQ(vibration.name(), "silent");
  stage.Tick(3);
  vibration.Vibrate(0.04f, 0.6f);
  stage.Tick(1);
  vibration.Vibrate(0.4f, 1);
  auto& silent = static_cast<SilentVibration&>(vibration);
  EXPECT_EQ(silent.requests(),
            (std::vector<SilentVibration::Request>{{3, 0.04f, 0.6f}, {4, 0.4f, 1}}));
}

TEST(Vibration, SilentKeepsCountingPastWhatItKeeps) {
  Stage stage;
  SilentVibration silent(stage.world());
  for (size_t i = 0; i < SilentVibration::kKept + 5; ++i) silent.Vibrate(0.01f, 1);
  EXPECT_EQ(silent.requests().size(), SilentVibration::kKept);
  EXPECT_EQ(silent.requestCount(), SilentVibration::kKept + 5);
}

}  // namespace
}  // namespace engine
