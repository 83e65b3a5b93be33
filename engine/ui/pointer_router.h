#pragma once
// PointerRouter: turns the platform's pointer events (press, move while pressed, release, in
// screen pixels) into UI events, as the input phase delivers them.
//
// A press goes to the topmost element under the pointer that accepts hits, searched from the
// last-drawn screen canvas down and, inside a canvas, from the last-drawn element down. Its
// handler is the nearest object, from that element up, with a live EventTrigger or Button; that
// object gets the press (Down), the release (Up) and, when the release lands on the same
// handler, the click (a Button clicks, a trigger gets Click). A press the system cancels ends
// with an Up marked `cancelled`, and no click. Moves while pressed go as Drag to
// the nearest EventTrigger above the pressed element, one Drag per move event.

#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/world_system.h"
#include "engine/platform/input_event.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class Canvas;

class World;

class PointerRouter : public WorldSystem {
 public:
  // Listens to the World's InputState from now on.
  explicit PointerRouter(World& world);
  // The World's router, installed on first use.
  static PointerRouter& Of(World& world);

  void Route(const InputEvent& event);

  // The topmost element under the screen point that accepts hits, or nullptr.
  SceneObject* HitTest(const Vec2& screen) const;
  bool isDown(int pointerId = 0) const { return Find(pointerId) != nullptr; }

 private:
  struct Pointer {
    PointerEvent event;
    Ref<SceneObject> dragTarget;
  };

  void RoutePress(int pointerId, const Vec2& position);
  void RouteMove(int pointerId, const Vec2& position);
  // A cancelled press ends with its Up (marked cancelled) and never clicks.
  void RouteRelease(int pointerId, const Vec2& position, bool cancelled);
  void Update(PointerEvent& event, const Vec2& position) const;
  const Pointer* Find(int pointerId) const;
  Pointer* Find(int pointerId);

  World& world_;
  // The pointers down, by id: a kept list with room for every finger a screen tells apart, so
  // that a press allocates nothing and an entry stays in place while its press is dispatched.
  static constexpr size_t kFingers = 16;
  std::vector<std::pair<int, Pointer>> down_;
  mutable std::vector<Canvas*> canvases_;  // kept for reuse by HitTest
};

}  // namespace engine
