#pragma once
// GlesRenderer: the renderer on OpenGL ES 3.0, drawing into a Window it owns (the context
// lives as long as the renderer's GPU objects). Per frame: the sun's shadow map, the meshes
// instanced by shape, the lines, then at the frame's end the 2D layer, a requested screenshot
// and the swap, paced to the target frame rate.

#include <memory>

#include "engine/render/renderer.h"

namespace engine {

class ParticlePass;
class Window;

class GlesRenderer : public Renderer {
 public:
  struct Options {
    int shadowMapSize = 2048;
    bool pace = true;  // keep to the World's target frame rate (benchmarks turn it off)
  };

  // Throws RenderError (one line) when the context lacks OpenGL ES 3.0 or a shader fails.
  GlesRenderer(World& world, std::unique_ptr<Window> window, Options options);
  ~GlesRenderer() override;

  Vec2 screenSize() const override;
  void Input(World& world) override;  // the window's events into the World's input
  // Waits until the GPU has finished every command so far (benchmarks time whole frames).
  void Finish();
  void SetPacing(bool on) { options_.pace = on; }
  // The particles' pass, linked with the other programs; null when its shaders failed (said
  // once, when the renderer was made).
  ParticlePass* particlePass();

 protected:
  void DrawScene(RenderStats& stats) override;
  void DrawOverlay(RenderStats& stats) override;
  bool Capture(ImageData& out) override;
  void Present() override;

 private:
  struct Gpu;
  std::unique_ptr<Window> window_;
  Options options_;
  std::unique_ptr<Gpu> gpu_;
};

}  // namespace engine
