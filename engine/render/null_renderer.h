#pragma once
// NullRenderer: the renderer of headless runs. Nothing is drawn, but the registrations, the
// screen size (the window size the run was given), the 2D layer and its text measures, and the
// per-frame counts of what would have been drawn are all real. A frame costs nothing per mesh:
// the 3D counts are taken when lastFrame is asked for, from the meshes and lines registered then
// (the same as at the frame's render unless the frame's end switched some on or off).

#include "engine/render/renderer.h"

namespace engine {

class NullRenderer : public Renderer {
 public:
  NullRenderer(World& world, Vec2 screenSize) : Renderer(world), screenSize_(screenSize) {}
  Vec2 screenSize() const override { return screenSize_; }
  const RenderStats& lastFrame() const override;
  void FrameEnd(World& world) override;
  // A replayed play follows the screen of the recorded one, resizes included.
  void SetScreenSize(Vec2 size) { screenSize_ = size; }

 protected:
  void DrawScene(RenderStats& stats) override;
  void DrawOverlay(RenderStats&) override {}
  bool Capture(ImageData&) override { return false; }

 private:
  Vec2 screenSize_;
  bool sceneShown_ = false;  // the last frame had a main camera
  mutable bool counted_ = true;
  mutable RenderStats counts_;
};

}  // namespace engine
