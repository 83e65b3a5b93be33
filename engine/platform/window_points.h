#pragma once
// From where the platform reports a pointer to screen pixels (from the bottom-left, Y up, over
// the drawable area). Mouse positions come in window points from the top-left, touches as
// fractions of the window from the top-left.

#include "engine/core/math.h"

namespace engine {

// A mouse position names a whole point; its centre is what was pointed at.
Vec2 WindowPointToScreen(Vec2 windowPoint, Vec2 windowSize, Vec2 drawableSize);
Vec2 TouchPointToScreen(Vec2 fraction, Vec2 drawableSize);

}  // namespace engine
