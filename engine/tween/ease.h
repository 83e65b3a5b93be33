#pragma once
// Easing curves: map a tween's linear progress (0..1) to the progress of its value.

namespace engine {

enum class Ease { Linear, OutQuad, InQuad, InOutQuad };

// t is clamped to [0, 1]; every curve gives 0 at 0 and 1 at 1.
float ApplyEase(Ease ease, float t);

}  // namespace engine
