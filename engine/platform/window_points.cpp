/*
 * Scales mouse points and touch fractions to drawable pixels and flips Y.
 */
#include "engine/platform/window_points.h"

namespace engine {

Vec2 WindowPointToScreen(Vec2 windowPoint, Vec2 windowSize, Vec2 drawableSize) {
  // A window without area would make the scale below divide by zero.
  if (windowSize.x <= 0 || windowSize.y <= 0) return {0, 0};
  Vec2 scale = drawableSize / windowSize;
  Vec2 centre = windowPoint + Vec2(0.5f);
  return {centre.x * scale.x, (windowSize.y - centre.y) * scale.y};
}

Vec2 TouchPointToScreen(Vec2 fraction, Vec2 drawableSize) {
  return {fraction.x * drawableSize.x, (1.0f - fraction.y) * drawableSize.y};
}

}  // namespace engine
