#include "engine/ui/canvas.h"

#include "engine/core/portable_math.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Canvas::Describe(Fields<Canvas>& f) {
  f.Add("space", &Canvas::space)
      .Add("order", &Canvas::order)
      .Add("referenceResolution", &Canvas::referenceResolution)
      .Add("followHeight", &Canvas::followHeight);
}

Vec2 Canvas::reference() const {
  if (referenceResolution.x > 0 && referenceResolution.y > 0) return referenceResolution;
  return world().settings().referenceResolution;
}

float Canvas::scaleFactor() const {
  if (space == CanvasSpace::World) return 1;
  Vec2 screen = UiSystem::Of(world()).screenSize();
  Vec2 ref = reference();
  if (screen.x <= 0 || screen.y <= 0 || ref.x <= 0 || ref.y <= 0) return 1;
  // The short sides are matched with each other and the long ones likewise, so that a screen
  // turned against the reference (a phone on its side, a desktop window) scales by its short side
  // as an upright one scales by its width: the UI keeps its size beside the arena instead of
  // growing with the width over it. Blending in log space keeps the factor between the two
  // ratios in a way that treats doubling and halving alike.
  if ((screen.x > screen.y) != (ref.x > ref.y)) screen = Vec2(screen.y, screen.x);
  float byWidth = Log2(screen.x / ref.x);
  float byHeight = Log2(screen.y / ref.y);
  return Exp2(byWidth + (byHeight - byWidth) * followHeight);
}

Vec2 Canvas::worldSize() const {
  const UiRect* r = object().Get<UiRect>();
  return r ? r->size : Vec2(0, 0);
}

Vec2 Canvas::worldPivot() const {
  const UiRect* r = object().Get<UiRect>();
  return r ? r->pivot : Vec2(0.5f, 0.5f);
}

Vec2 Canvas::rectMin() const {
  // Size 4x2 with pivot (0.5, 0.5) spans (-2, -1) to (2, 1).
  if (space == CanvasSpace::World) return -worldSize() * worldPivot();
  return {0, 0};
}

Vec2 Canvas::rectMax() const {
  if (space == CanvasSpace::World) return worldSize() * (Vec2(1, 1) - worldPivot());
  return UiSystem::Of(world()).screenSize() / scaleFactor();
}

Vec3 Canvas::ToWorld(const Vec2& p) const { return transform().TransformPoint(Vec3(p, 0)); }

void Canvas::OnEnable() { UiSystem::Of(world()).AddCanvas(*this); }

void Canvas::OnDisable() { UiSystem::Of(world()).RemoveCanvas(*this); }

}  // namespace engine
