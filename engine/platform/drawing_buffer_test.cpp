// The drawing buffer a device gets: its density and samples by pixel ratio and renderer.

#include "engine/platform/drawing_buffer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(DrawingBuffer, DensityAndSamplesFollowTheDevice) {
  struct Case {
    const char* device;
    float pixelRatio;
    bool software;
    int settingsMsaa;
    // Expected density: the ratio capped at 2, or at 1 in software, so 2.625 gives 2 or 1; a ratio
    // of 0 counts as 1.
    float density;
    // Expected samples: the settings' count below density 1.5, so 1.25 keeps its 4; none from 1.5
    // on or in software.
    int msaa;
  } cases[] = {
      {"desktop monitor", 1, false, 2, 1, 2},
      {"laptop at 1.25", 1.25f, false, 4, 1.25f, 4},
      {"tablet at 2", 2, false, 2, 2, 0},
      {"phone at 2.625", 2.625f, false, 2, 2, 0},
      {"phone at 3.5", 3.5f, false, 4, 2, 0},
      {"phone at 2.625, software WebGL", 2.625f, true, 2, 1, 0},
      {"monitor, software WebGL", 1, true, 4, 1, 0},
      {"zoomed out to 0.8", 0.8f, false, 2, 0.8f, 2},
      {"a ratio the browser did not give", 0, false, 2, 1, 2},
  };
  for (const Case& c : cases) {
    DrawingBuffer b = DrawingBuffer::For(c.pixelRatio, c.software, c.settingsMsaa);
    // EXPECT rather than ASSERT: a failing row names its device and the rows after it still run.
    EXPECT_FLOAT_EQ(b.density, c.density) << c.device;
    EXPECT_EQ(b.msaaSamples, c.msaa) << c.device;
  }
}

}  // namespace
}  // namespace engine
