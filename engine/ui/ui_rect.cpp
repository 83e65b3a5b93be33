/*
 * Computes an element's box from its parent's box, its optional UiRect and its Transform; callers
 * apply Place from the canvas downwards, since each result is the parent of the next.
 */
#include "engine/ui/ui_rect.h"

#include "engine/core/transform.h"

namespace engine {

void UiRect::Describe(Fields<UiRect>& f) {
  f.Add("anchorLow", &UiRect::anchorLow)
      .Add("anchorHigh", &UiRect::anchorHigh)
      .Add("pivot", &UiRect::pivot)
      .Add("anchoredPos", &UiRect::anchoredPos)
      .Add("size", &UiRect::size);
}

void UiRect::Stretch() {
  anchorLow = {0, 0};
  anchorHigh = {1, 1};
  anchoredPos = {0, 0};
  size = {0, 0};
}

UiBox UiRect::Place(const UiBox& parent, const UiRect* r, const Transform& transform) {
  // No UiRect: the element fills its parent.
  Vec2 low = r ? r->anchorLow : Vec2(0, 0);
  Vec2 high = r ? r->anchorHigh : Vec2(1, 1);
  Vec2 pivot = r ? r->pivot : Vec2(0.5f, 0.5f);
  Vec2 offset = (r ? r->anchoredPos : Vec2(0, 0)) + Vec2(transform.localPosition());
  Vec2 extra = r ? r->size : Vec2(0, 0);

  Vec2 span = parent.size();
  Vec2 anchorLow = parent.min + low * span;
  Vec2 anchorHigh = parent.min + high * span;
  // Only the added size takes the parent's scale; the anchor span comes from the parent's box,
  // which is already scaled.
  Vec2 size = (anchorHigh - anchorLow) + extra * parent.scale;
  Vec2 pivotPoint = glm::mix(anchorLow, anchorHigh, pivot) + offset * parent.scale;
  Vec2 own = Vec2(transform.localScale());

  UiBox box;
  // With size 200, pivot 0.5 and local scale 2, the edges lie 200 to either side of the pivot
  // point.
  box.min = pivotPoint + (-size * pivot) * own;
  box.max = pivotPoint + (size * (Vec2(1, 1) - pivot)) * own;
  // A negative scale mirrors the element; the box stays ordered.
  Vec2 lo = glm::min(box.min, box.max), hi = glm::max(box.min, box.max);
  box.min = lo;
  box.max = hi;
  // The scale keeps its sign, so offsets below a mirrored element run the other way.
  box.scale = parent.scale * own;
  return box;
}

}  // namespace engine
