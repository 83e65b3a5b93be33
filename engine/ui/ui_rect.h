#pragma once
// UiRect: where a UI element sits in its parent's rectangle. The anchors pick a point or span of
// the parent (0..1 on each axis); `size` is added to that span (with meeting anchors it is the
// element's size); the pivot is the element's own point (0..1) that lies at the anchor point
// plus `anchoredPos`. The object's Transform then adds its local x and y to that offset and
// scales the element, and everything below it, about the pivot. An object under a canvas with
// no UiRect fills its parent.
//
// UiBox is the result: an element's rectangle in canvas units, with the scale its children's
// sizes and offsets are multiplied by.

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

struct UiBox {
  Vec2 min{0, 0};
  Vec2 max{0, 0};
  Vec2 scale{1, 1};

  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(const Vec2& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

class UiRect : public Component {
 public:
  Vec2 anchorLow{0.5f, 0.5f};
  Vec2 anchorHigh{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPos{0, 0};
  Vec2 size{100, 100};

  static void Describe(Fields<UiRect>& f);

  // Fills the parent exactly.
  void Stretch();
  // The box of an element with this rectangle (or none: filling the parent) inside `parent`.
  static UiBox Place(const UiBox& parent, const UiRect* rect, const Transform& transform);
};

}  // namespace engine
