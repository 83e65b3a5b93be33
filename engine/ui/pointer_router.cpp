/*
 * Turns the platform's pointer events into Down, Drag, Up and Click calls on scene objects. A
 * press is hit-tested and fixes two targets, one for the press and one for drags; they stay in
 * down_ under the pointer's id until release or cancel, so later events reach them even when the
 * pointer has left them. Moves and releases without a stored press are dropped.
 */
#include "engine/ui/pointer_router.h"

#include <algorithm>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/input_state.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Components being destroyed, disabled or on an inactive object are passed over, so they neither
// receive events nor stop the search for a handler further up.
template <typename T>
T* Live(const SceneObject& o) {
  for (auto& c : o.components())  // in place: no list of the components
    if (auto* t = dynamic_cast<T*>(c.get()); t && !t->destroying() && t->isActiveAndEnabled())
      return t;
  return nullptr;
}

// Climbs from the element hit to the nearest object that can take a press, so a press on a
// button's label reaches the button.
SceneObject* PressHandler(SceneObject* hit) {
  for (SceneObject* o = hit; o; o = o->parent())
    if (Live<EventTrigger>(*o) || Live<Button>(*o)) return o;
  return nullptr;
}

// Buttons are skipped here: for a button inside a panel with a trigger, the button gets the press
// and the panel gets the drags.
SceneObject* DragHandler(SceneObject* hit) {
  for (SceneObject* o = hit; o; o = o->parent())
    if (Live<EventTrigger>(*o)) return o;
  return nullptr;
}

// An object with just a Button gets nothing here; its click is made in RouteRelease.
void Dispatch(SceneObject* handler, PointerEventType type, PointerEvent& event) {
  if (!handler) return;
  if (EventTrigger* trigger = Live<EventTrigger>(*handler)) trigger->Dispatch(type, event);
}

}  // namespace

PointerRouter::PointerRouter(World& world) : world_(world) {
  down_.reserve(kFingers);
  InputState::Of(world).AddListener([this](const InputEvent& e) { Route(e); });
}

PointerRouter& PointerRouter::Of(World& world) {
  if (auto* r = world.System<PointerRouter>()) return *r;
  return *world.Install(std::make_unique<PointerRouter>(world));
}

void PointerRouter::Route(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::PointerDown:
      RoutePress(e.pointerId, e.position);
      break;
    case InputEventType::PointerMove:
      RouteMove(e.pointerId, e.position);
      break;
    case InputEventType::PointerUp:
      RouteRelease(e.pointerId, e.position, false);
      break;
    case InputEventType::PointerCancel:
      RouteRelease(e.pointerId, e.position, true);
      break;
    default:
      break;
  }
}

// Canvases are tried from the last drawn to the first, and within one the last match of the walk
// wins, so the result is what the user sees on top.
SceneObject* PointerRouter::HitTest(const Vec2& screen) const {
  // Hit tests run for every pointer event: the canvas list is a kept buffer, and the walk
  // looks at the components in place.
  std::vector<Canvas*>& canvases = canvases_;
  UiSystem::Of(world_).DrawOrder(canvases);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const Canvas& canvas = **it;
    if (canvas.space != CanvasSpace::Screen) continue;
    Vec2 p = canvas.FromScreen(screen);
    SceneObject* top = nullptr;
    UiSystem::Walk(canvas, [&](SceneObject& o, const UiBox& box, float) {
      if (!box.Contains(p)) return;
      for (auto& c : o.components())
        if (auto* e = dynamic_cast<UiElement*>(c.get());
            e && !e->destroying() && e->acceptsHits && e->isActiveAndEnabled())
          top = &o;
    });
    if (top) return top;
  }
  return nullptr;
}

void PointerRouter::Update(PointerEvent& e, const Vec2& position) const {
  // Has to come before position is overwritten, or the delta would be zero.
  e.delta = position - e.position;
  e.position = position;
  e.frame = world_.time().frameCount;
  e.hit = HitTest(position);
}

void PointerRouter::RoutePress(int id, const Vec2& position) {
  Pointer pointer;
  PointerEvent& e = pointer.event;
  e.pointerId = id;
  e.position = position;
  e.pressPosition = position;
  e.frame = world_.time().frameCount;
  e.hit = HitTest(position);
  e.pressed = PressHandler(e.hit.get());
  pointer.dragTarget = DragHandler(e.hit.get());
  Pointer* stored = Find(id);
  if (stored) {
    *stored = pointer;
  } else {
    down_.emplace_back(id, pointer);
    stored = &down_.back().second;
  }
  Dispatch(stored->event.pressed.get(), PointerEventType::Down, stored->event);
}

const PointerRouter::Pointer* PointerRouter::Find(int id) const {
  for (const auto& [pointerId, pointer] : down_)
    if (pointerId == id) return &pointer;
  return nullptr;
}

PointerRouter::Pointer* PointerRouter::Find(int id) {
  return const_cast<Pointer*>(std::as_const(*this).Find(id));
}

void PointerRouter::RouteMove(int id, const Vec2& position) {
  Pointer* down = Find(id);
  if (!down) return;
  Update(down->event, position);
  // Copies, because a handler may start or end presses, which can move or erase the entry in
  // down_.
  Ref<SceneObject> target = down->dragTarget;
  PointerEvent event = down->event;
  Dispatch(target.get(), PointerEventType::Drag, event);
}

void PointerRouter::RouteRelease(int id, const Vec2& position, bool cancelled) {
  auto it = std::find_if(down_.begin(), down_.end(), [id](const auto& p) { return p.first == id; });
  if (it == down_.end()) return;
  PointerEvent event = it->second.event;
  // Erased before the handlers run, so they already find this pointer up.
  down_.erase(it);
  Update(event, position);
  event.cancelled = cancelled;
  SceneObject* pressed = event.pressed.get();
  Dispatch(pressed, PointerEventType::Up, event);
  // A click needs the release to resolve to the handler that took the press; another child of the
  // same button will do.
  if (cancelled || !pressed || PressHandler(event.hit.get()) != pressed) return;
  Dispatch(pressed, PointerEventType::Click, event);
  // Looked up again, since the Up and Click handlers may have disabled the button.
  if (Button* button = Live<Button>(*pressed)) button->Click();
}

}  // namespace engine
