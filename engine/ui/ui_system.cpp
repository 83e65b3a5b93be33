/*
 * Turns the live canvases into one flat list of draw items and paints it. Canvases are kept in an
 * unordered list and sorted when a drawing order is asked for; each one's tree is then walked
 * parent first, boxes and alpha being worked out on the way down. A projection per canvas maps
 * canvas points to pixels, so screen and world canvases share the code that builds items. Input
 * refreshes the screen size from the renderer, and Render builds and paints the list in one call,
 * which matters because label items only borrow their runs from the Text.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/canvas_2d.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Several groups on one object multiply: 0.5 and 0.5 give 0.25. With no usable group the result is
// 1, which leaves the inherited alpha as it is.
float OwnAlpha(const SceneObject& o) {
  float a = 1;
  for (auto& c : o.components())  // in place: no list of the groups
    if (auto* g = dynamic_cast<AlphaGroup*>(c.get()); g && !g->destroying() && g->enabled())
      a *= g->alpha;
  return a;
}

// Groups above the canvas count too.
float AlphaAbove(const SceneObject& o) {
  float a = 1;
  for (const SceneObject* p = o.parent(); p; p = p->parent()) a *= OwnAlpha(*p);
  return a;
}

UiBox CanvasBox(const Canvas& canvas) {
  UiBox box;
  box.min = canvas.rectMin();
  box.max = canvas.rectMax();
  return box;
}

// Where a canvas's points land on the screen.
using Projection = std::function<bool(const Vec2& canvasPoint, Vec2& screen)>;

// The corners go bottom-left, bottom-right, top-right, top-left, the order Paint relies on to find
// the bottom and top edges. One corner that fails to project drops the whole element; the
// half-filled item must then be thrown away. Min and max are taken over all four corners, since a
// projected box may be turned or skewed.
bool Place(UiDrawItem& item, const UiBox& box, const Projection& project) {
  const Vec2 points[4] = {box.min, {box.max.x, box.min.y}, box.max, {box.min.x, box.max.y}};
  for (int i = 0; i < 4; ++i)
    if (!project(points[i], item.corners[i])) return false;
  item.min = glm::min(glm::min(item.corners[0], item.corners[1]),
                      glm::min(item.corners[2], item.corners[3]));
  item.max = glm::max(glm::max(item.corners[0], item.corners[1]),
                      glm::max(item.corners[2], item.corners[3]));
  return true;
}

void AddItems(const SceneObject& o, const UiBox& box, float alpha, const Projection& project,
              std::vector<UiDrawItem>& out) {
  for (auto& c : o.components()) {
    auto* element = dynamic_cast<UiElement*>(c.get());
    if (!element || !element->isActiveAndEnabled()) continue;
    UiDrawItem item;
    // Placed before the runs are asked for, so a label that cannot be shown is not parsed.
    if (!Place(item, box, project)) continue;
    item.color = element->color;
    item.color.a *= alpha;
    if (auto* image = dynamic_cast<Image*>(element)) {
      item.kind = UiDrawItem::Kind::Quad;
      item.sprite = image->spriteAsset();
      item.fill = image->fill();
      // Only quads are dropped for a clear colour: a label's markup colour can carry its own alpha
      // and still show when the label's colour is clear.
      if (item.color.a <= 0) continue;
    } else if (auto* text = dynamic_cast<Text*>(element)) {
      item.kind = UiDrawItem::Kind::Label;
      item.runs = text->Runs();
      // Paint multiplies this into each run's own alpha and never reads the label item's colour,
      // so the group alpha is applied once.
      item.runAlpha = alpha;
      float boxHeight = box.size().y;
      // Pixels per canvas unit, measured from the projected height: a box 200 units high that
      // covers 100 pixels gives 0.5, so a size of 40 at scale 1 becomes 20 pixels. A box without
      // height gives 0 instead of a division by zero.
      float pixelsPerUnit = boxHeight > 0 ? (item.max.y - item.min.y) / boxHeight : 0;
      item.fontSize = text->fontSize * box.scale.y * pixelsPerUnit;
      item.align = text->align;
      if (item.runs.empty()) continue;
    } else {
      continue;
    }
    out.push_back(std::move(item));
  }
}

}  // namespace

UiSystem& UiSystem::Of(World& world) {
  if (auto* s = world.System<UiSystem>()) return *s;
  Vec2 size(static_cast<float>(world.options().windowWidth),
            static_cast<float>(world.options().windowHeight));
  return *world.Install(std::make_unique<UiSystem>(size));
}

// Each canvas knows its entry, so that adding and removing one costs the same however many
// there are: the list's order is of no account (the drawing order comes from the sequences).
void UiSystem::AddCanvas(Canvas& canvas) {
  if (Listed(canvas)) {
    canvases_[canvas.uiSlot_].sequence = nextSequence_++;  // enabled again: drawn above the rest
    return;
  }
  canvas.uiSlot_ = canvases_.size();
  canvases_.push_back({Ref<Canvas>(&canvas), nextSequence_++});
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  if (!Listed(canvas)) return;
  Unlist(canvas.uiSlot_);
  canvas.uiSlot_ = static_cast<size_t>(-1);
}

// The slot alone proves nothing, so the entry must also point back at this canvas. The value
// RemoveCanvas stores, the largest size_t, fails the range check.
bool UiSystem::Listed(const Canvas& canvas) const {
  return canvas.uiSlot_ < canvases_.size() && canvases_[canvas.uiSlot_].canvas.get() == &canvas;
}

// Fills the gap with the last entry and tells the moved canvas its new slot: removing slot 0 of
// three puts entry 2 at 0. The last slot is just popped, which avoids moving an entry onto itself.
// The moved entry's canvas may itself be gone, hence the null check. The removed canvas's own slot
// is left for the caller to reset.
void UiSystem::Unlist(size_t slot) const {
  if (slot + 1 != canvases_.size()) {
    canvases_[slot] = std::move(canvases_.back());
    if (Canvas* moved = canvases_[slot].canvas.get()) moved->uiSlot_ = slot;
  }
  canvases_.pop_back();
}

std::vector<Canvas*> UiSystem::DrawOrder() const {
  std::vector<Canvas*> out;
  DrawOrder(out);
  return out;
}

// The purge runs from the back, so the entry moved into a freed slot has already been checked. It
// must come first: the loops below dereference every canvas, and live_ points into canvases_,
// which must not change until `out` is filled.
void UiSystem::DrawOrder(std::vector<Canvas*>& out) const {
  // Entries of canvases gone without being disabled leave here (the walk is made anyway).
  for (size_t i = canvases_.size(); i-- > 0;)
    if (!canvases_[i].canvas) Unlist(i);
  live_.clear();
  for (auto& e : canvases_)
    if (e.canvas->isActiveAndEnabled()) live_.push_back(&e);
  // Sequences are unique: the order is total, and a plain sort keeps it.
  std::sort(live_.begin(), live_.end(), [](const Entry* a, const Entry* b) {
    // A lower order is drawn first, and among equals the one enabled earlier: (order 1, sequence
    // 2), (0, 7), (0, 5) come out as (0, 5), (0, 7), (1, 2).
    if (a->canvas->order != b->canvas->order) return a->canvas->order < b->canvas->order;
    return a->sequence < b->sequence;
  });
  out.clear();
  for (const Entry* e : live_) out.push_back(e->canvas.get());
}

void UiSystem::Walk(const Canvas& canvas, const Visitor& visit) {
  const SceneObject& root = canvas.object();
  if (!root.activeInHierarchy()) return;
  UiBox box = CanvasBox(canvas);
  // Starts with the groups above the canvas, because the walk itself only goes down.
  float alpha = AlphaAbove(root) * OwnAlpha(root);
  visit(const_cast<SceneObject&>(root), box, alpha);
  WalkChildren(root, box, alpha, visit);
}

void UiSystem::WalkChildren(const SceneObject& parent, const UiBox& box, float alpha,
                            const Visitor& visit) {
  for (auto& child : parent.children()) {
    // Checking the child's own flag is enough, as the walk only gets here through active parents.
    if (!child->activeSelf() || child->Get<Canvas>()) continue;
    UiBox childBox = UiRect::Place(box, child->Get<UiRect>(), child->transform());
    float childAlpha = alpha * OwnAlpha(*child);
    visit(*child, childBox, childAlpha);
    WalkChildren(*child, childBox, childAlpha, visit);
  }
}

// Climbs to the nearest canvas, then places boxes back down the path, giving the same box as Walk
// but without looking at active state. An object that holds the canvas gets the canvas's box. On
// false, neither output is touched.
bool UiSystem::BoxOf(const SceneObject& object, UiBox& box, const Canvas** canvasOut) {
  std::vector<const SceneObject*> path;
  const Canvas* canvas = nullptr;
  for (const SceneObject* o = &object; o; o = o->parent()) {
    if ((canvas = o->Get<Canvas>())) break;
    path.push_back(o);
  }
  if (!canvas) return false;
  box = CanvasBox(*canvas);
  for (auto it = path.rbegin(); it != path.rend(); ++it)
    box = UiRect::Place(box, (*it)->Get<UiRect>(), (*it)->transform());
  if (canvasOut) *canvasOut = canvas;
  return true;
}

std::vector<UiDrawItem> UiSystem::DrawList(const Camera* camera) const {
  std::vector<UiDrawItem> items;
  DrawList(camera, items);
  return items;
}

void UiSystem::DrawList(const Camera* camera, std::vector<UiDrawItem>& items) const {
  items.clear();
  std::vector<Canvas*>& order = order_;
  DrawOrder(order);
  for (Canvas* canvas : order) {
    if (canvas->space != CanvasSpace::World || !camera) continue;
    Projection project = [canvas, camera](const Vec2& p, Vec2& screen) {
      Vec3 s = camera->WorldToScreenPoint(canvas->ToWorld(p));
      screen = Vec2(s);
      return s.z > 0;  // behind the camera: not drawn
    };
    Walk(*canvas, [&](SceneObject& o, const UiBox& box, float alpha) {
      AddItems(o, box, alpha, project, items);
    });
  }
  // A second pass over the same order, so that every screen canvas lies above every world canvas
  // whatever their order values.
  for (Canvas* canvas : order) {
    if (canvas->space != CanvasSpace::Screen) continue;
    float factor = canvas->scaleFactor();
    Projection project = [factor](const Vec2& p, Vec2& screen) {
      screen = p * factor;
      return true;
    };
    Walk(*canvas, [&](SceneObject& o, const UiBox& box, float alpha) {
      AddItems(o, box, alpha, project, items);
    });
  }
}

void UiSystem::Input(World& world) {
  // Looked up, not installed: a windowed run installs its renderer after the engine.
  if (Renderer* renderer = world.System<Renderer>()) screenSize_ = renderer->screenSize();
}

namespace {

// LabelAlign counts row by row, three to a row, so the remainder is the column and the quotient in
// Vertical is the row: BottomLeft is 6, column 0 and row 2. Reordering the enum would break both.
TextAlign Horizontal(LabelAlign a) {
  int column = static_cast<int>(a) % 3;
  return column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
}

TextVAlign Vertical(LabelAlign a) {
  int row = static_cast<int>(a) / 3;
  return row == 0 ? TextVAlign::Top : row == 1 ? TextVAlign::Middle : TextVAlign::Bottom;
}

// `spans` is a kept buffer for the label's runs.
void Paint(const UiDrawItem& item, Canvas2D& canvas, std::vector<TextSpan>& spans) {
  if (item.kind == UiDrawItem::Kind::Label) {
    spans.clear();
    for (const TextRun& run : item.runs)
      spans.push_back({run.text, Color(Vec3(run.color), run.color.a * item.runAlpha)});
    Vec2 size = item.max - item.min;
    canvas.DrawText(spans, {item.min.x, item.min.y, size.x, size.y}, item.fontSize,
                    Horizontal(item.align), Vertical(item.align));
    return;
  }
  if (item.fill <= 0) return;
  // The fill keeps the left edge and pulls the right one in.
  const auto& c = item.corners;
  std::array<Vec2, 4> filled{c[0], glm::mix(c[0], c[1], item.fill), glm::mix(c[3], c[2], item.fill),
                             c[3]};
  // An image without a sprite is drawn with a null texture, in its colour alone. The texture
  // rectangle is narrowed by the same share as the quad, so a fill of 0.25 shows the left quarter
  // of the sprite, not the whole of it squeezed.
  auto texture = item.sprite ? Texture::FromAsset(*item.sprite) : nullptr;
  canvas.DrawQuad(filled, item.color, texture, {0, 0, item.fill, 1});
}

}  // namespace

void UiSystem::Render(World& world) {
  // Headless runs draw nothing; the renderer's 2D layer is for windows.
  Renderer* renderer = world.System<Renderer>();
  if (!renderer || world.options().headless) return;
  DrawList(Camera::Main(world), items_);
  for (const UiDrawItem& item : items_) Paint(item, renderer->canvas(), spans_);
}

}  // namespace engine
