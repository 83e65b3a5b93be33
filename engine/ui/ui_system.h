#pragma once
// UiSystem: the screen the UI is laid out on (the renderer's drawable area when there is a
// renderer), the live canvases in drawing order, the walk over a canvas's tree that gives every
// element its box and alpha (shared by drawing and pointer hits), and the list of what to draw
// each frame, which windowed runs hand to the renderer's 2D layer.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_system.h"
#include "engine/render/canvas_2d.h"
#include "engine/ui/ui_draw_item.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Camera;
class Canvas;
class World;

class UiSystem : public WorldSystem {
 public:
  explicit UiSystem(Vec2 screenSize) : screenSize_(screenSize) {}
  // The World's UI system, installed on first use with the window size of the options.
  static UiSystem& Of(World& world);

  Vec2 screenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 size) { screenSize_ = size; }

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  // Live canvases, first drawn first.
  std::vector<Canvas*> DrawOrder() const;
  // The same into `out` (cleared first), for callers that keep a buffer.
  void DrawOrder(std::vector<Canvas*>& out) const;

  // Visits the canvas's object and every active object below it, parents before children and
  // siblings in order (the drawing order), with the object's box in canvas units and its
  // alpha. Objects with a canvas of their own are left to that canvas.
  using Visitor = std::function<void(SceneObject&, const UiBox&, float alpha)>;
  static void Walk(const Canvas& canvas, const Visitor& visit);
  // The object's box in its canvas's units; false when no canvas is above it.
  static bool BoxOf(const SceneObject& object, UiBox& box, const Canvas** canvas = nullptr);

  // Everything the canvases draw this frame: the world canvases seen through the camera
  // first (they belong to the scene), then the screen canvases. Without a camera the world
  // canvases draw nothing.
  std::vector<UiDrawItem> DrawList(const Camera* camera = nullptr) const;
  // The same into `out` (cleared first), for callers that keep a buffer.
  void DrawList(const Camera* camera, std::vector<UiDrawItem>& out) const;

  void Input(World& world) override;
  void Render(World& world) override;

 private:
  struct Entry {
    Ref<Canvas> canvas;
    uint64_t sequence;
  };
  mutable std::vector<const Entry*> live_;  // kept for reuse by DrawOrder
  bool Listed(const Canvas& canvas) const;
  void Unlist(size_t slot) const;
  static void WalkChildren(const SceneObject& parent, const UiBox& box, float alpha,
                           const Visitor& visit);

  Vec2 screenSize_;
  mutable std::vector<Entry> canvases_;  // in no order; each canvas holds its slot
  // Kept from frame to frame, so that drawing the UI allocates nothing once warm.
  mutable std::vector<Canvas*> order_;
  std::vector<UiDrawItem> items_;
  std::vector<TextSpan> spans_;
  uint64_t nextSequence_ = 0;
};

}  // namespace engine
