#pragma once
// UiDrawItem: one thing the UI asks the 2D layer to draw, in screen pixels from the bottom-left,
// in drawing order (later items lie above earlier ones).

#include <array>
#include <span>

#include "engine/assets/resources.h"
#include "engine/core/math.h"
#include "engine/ui/text.h"

namespace engine {

struct UiDrawItem {
  enum class Kind { Quad, Label };
  Kind kind = Kind::Quad;
  Vec2 min{0, 0};
  Vec2 max{0, 0};
  // Bottom-left, bottom-right, top-right, top-left: the box itself on a screen canvas, its
  // projection on a world canvas (where min and max bound the projection).
  std::array<Vec2, 4> corners{};
  Color color{1, 1, 1, 1};  // group alpha already applied
  // Quads.
  const Asset* sprite = nullptr;
  float fill = 1;  // drawn from the left edge up to this share of the width
  // Labels.
  // The label's runs as the Text keeps them (valid until its text changes); their colours
  // still take runAlpha, the alpha of the groups above the label.
  std::span<const TextRun> runs;
  float runAlpha = 1;
  float fontSize = 0;  // line height in pixels
  LabelAlign align = LabelAlign::Center;
};

}  // namespace engine
