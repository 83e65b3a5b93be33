/*
 * Checks both conversions at the corners and inside the area, at normal and doubled pixel density,
 * and for a window of no size.
 */
#include "engine/platform/window_points.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct MouseCase {
  const char* what;
  Vec2 window;  // desktop points, from the top-left
  Vec2 windowSize;
  Vec2 drawable;  // pixels
  Vec2 screen;    // expected pixels, from the bottom-left
};

// In the middle case, 480 has its centre at 480.5, and 960 - 480.5 gives 479.5. At double density
// the bottom-right point gives 539.5 * 2 = 1079 and (960 - 959.5) * 2 = 1.
TEST(WindowPoints, MousePositionsBecomeScreenPixelsFromTheBottomLeft) {
  const MouseCase cases[] = {
      {"top-left point", {0, 0}, {540, 960}, {540, 960}, {0.5f, 959.5f}},
      {"bottom-right point", {539, 959}, {540, 960}, {540, 960}, {539.5f, 0.5f}},
      {"middle", {270, 480}, {540, 960}, {540, 960}, {270.5f, 479.5f}},
      {"high density: top-left", {0, 0}, {540, 960}, {1080, 1920}, {1, 1919}},
      {"high density: bottom-right", {539, 959}, {540, 960}, {1080, 1920}, {1079, 1}},
  };
  for (const MouseCase& c : cases) {
    Vec2 got = WindowPointToScreen(c.window, c.windowSize, c.drawable);
    EXPECT_FLOAT_EQ(got.x, c.screen.x) << c.what;
    EXPECT_FLOAT_EQ(got.y, c.screen.y) << c.what;
  }
}

// Touches get no half-point shift, so 0 and 1 land exactly on the edges; a Y of 0.25 gives 0.75 *
// 1920 = 1440.
TEST(WindowPoints, TouchFractionsSpanTheDrawableArea) {
  Vec2 drawable(1080, 1920);
  EXPECT_EQ(TouchPointToScreen({0, 0}, drawable), Vec2(0, 1920));
  EXPECT_EQ(TouchPointToScreen({1, 1}, drawable), Vec2(1080, 0));
  EXPECT_EQ(TouchPointToScreen({0.5f, 0.25f}, drawable), Vec2(540, 1440));
}

TEST(WindowPoints, AWindowWithNoAreaGivesTheOrigin) {
  EXPECT_EQ(WindowPointToScreen({10, 10}, {0, 0}, {0, 0}), Vec2(0, 0));
}

}  // namespace
}  // namespace engine
