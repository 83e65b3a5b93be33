#pragma once
// Canvas: the root of a UI tree. A screen canvas covers the window: its units are those of the
// reference resolution, scaled to the window by blending the width and height ratios
// (`followHeight`: 0 follows the width, 1 the height). A world canvas lies in the plane of its
// object, one unit of its UiRect per world unit, for bars above actors. Canvases are drawn by
// `order`, then in the order they were enabled; a later canvas lies above an earlier one.

#include <cstddef>
#include <string_view>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class CanvasSpace { Screen = 0, World = 1 };

constexpr auto NamesOf(CanvasSpace) {
  return MakeEnumNames<CanvasSpace>(
      "CanvasSpace", {{"Screen", CanvasSpace::Screen}, {"World", CanvasSpace::World}});
}

class Canvas : public Component {
 public:
  CanvasSpace space = CanvasSpace::Screen;
  int order = 0;
  Vec2 referenceResolution{0, 0};  // zero: the settings' reference resolution
  float followHeight = 0;

  static void Describe(Fields<Canvas>& f);

  // Screen pixels per canvas unit (screen canvases).
  float scaleFactor() const;
  // The canvas's own rectangle in canvas units: from the origin to the window's size for a
  // screen canvas, around the object's origin (by the UiRect's pivot) for a world canvas.
  Vec2 rectMin() const;
  Vec2 rectMax() const;
  Vec2 ToScreen(const Vec2& canvasPoint) const { return canvasPoint * scaleFactor(); }
  Vec2 FromScreen(const Vec2& screenPoint) const { return screenPoint / scaleFactor(); }
  // A world canvas's point in world space.
  Vec3 ToWorld(const Vec2& canvasPoint) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  size_t uiSlot_ = static_cast<size_t>(-1);  // this canvas's entry in its UiSystem's list

  Vec2 reference() const;
  Vec2 worldSize() const;
  Vec2 worldPivot() const;
};

}  // namespace engine
