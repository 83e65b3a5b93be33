#pragma once
// Renderer: draws the World once per frame, the seam between the game and the GPU.
//   GlesRenderer  OpenGL ES 3.0 in a window
//   NullRenderer  headless runs: no GPU, but the same registrations, screen size and 2D layer
//
// Cameras, mesh drawers, line renderers and lights register themselves while they are active.
// In the frame's render phase the renderer draws the 3D scene from the main camera; at the
// frame's end it draws the 2D layer over it, then the tool overlay (the inspector), writes a
// requested screenshot and shows the frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/image_data.h"
#include "engine/core/world_system.h"
#include "engine/render/canvas_2d.h"

namespace engine {

class Camera;
class DirectionalLight;
class LineRenderer;
class MeshDrawer;
class World;

struct RenderStats {
  int drawCalls = 0;   // 3D passes, lines and 2D batches together
  int instances = 0;   // meshes drawn, shadow pass not counted
  long triangles = 0;  // main pass
  int lineSegments = 0;
  int quads2D = 0;
  float presentSeconds = 0;  // showing the frame: the swap and the wait for the frame's slot
};

class Renderer : public WorldSystem {
 public:
  // The World's renderer; a NullRenderer is installed when none is.
  static Renderer& Of(World& world);
  ~Renderer() override;

  // The drawable area in pixels; screen points run over it.
  virtual Vec2 screenSize() const = 0;
  Canvas2D& canvas() { return canvas_; }
  // The image of this frame (of the next one when asked after this frame's end) goes to a PNG.
  void RequestScreenshot(std::string file);
  // What the last finished frame cost.
  virtual const RenderStats& lastFrame() const { return lastFrame_; }
  // Drawn over each finished frame, after the 2D layer and before its screenshot and its
  // showing: the tools for the people who make the game (the inspector). Empty: nothing.
  void SetToolOverlay(std::function<void()> draw) { toolOverlay_ = std::move(draw); }

  void Add(Camera& camera) { cameras_.push_back(&camera); }
  void Remove(Camera& camera) { std::erase(cameras_, &camera); }
  // A drawer switched off leaves a gap, closed at the next look at the list: a level of thousands
  // of meshes does not walk them all for each bullet that lands.
  void Add(MeshDrawer& drawer);
  void Remove(MeshDrawer& drawer);
  // Called once per drawer, at its first enabling (when its object is made): the list keeps
  // room for twice the drawers it has seen, so enabling one in play never grows it.
  void MakeRoomFor(MeshDrawer& drawer);
  // Called once per line, at its creation or first enabling: the list keeps room for twice the
  // lines it has seen, so that enabling one in play (an enemy taking aim) never grows it.
  void MakeRoomFor(LineRenderer& line);
  void Add(LineRenderer& line) { lines_.push_back(&line); }
  void Remove(LineRenderer& line) { std::erase(lines_, &line); }
  void Add(DirectionalLight& light) { lights_.push_back(&light); }
  void Remove(DirectionalLight& light) { std::erase(lights_, &light); }

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<MeshDrawer*>& meshes() const;
  const std::vector<LineRenderer*>& lines() const { return lines_; }
  // The first camera marked as main, or nullptr.
  Camera* mainCamera() const;
  // The first light, or nullptr (the renderer then lights with its defaults).
  DirectionalLight* light() const { return lights_.empty() ? nullptr : lights_.front(); }

  void Input(World& world) override;
  void Render(World& world) override;
  void FrameEnd(World& world) override;

 protected:
  explicit Renderer(World& world) : world_(world) {}
  virtual void DrawScene(RenderStats& stats) = 0;
  virtual void DrawOverlay(RenderStats& stats) = 0;
  // The finished frame's pixels; false when there are none (headless).
  virtual bool Capture(ImageData& out) = 0;
  virtual void Present() {}
  World& world() const { return world_; }

 private:
  void WriteScreenshots();
  void CloseMeshGaps() const;

  World& world_;
  Canvas2D canvas_;
  std::vector<Camera*> cameras_;
  mutable std::vector<MeshDrawer*> meshes_;  // in order of registration; gaps are nullptr
  mutable size_t meshGaps_ = 0;
  size_t drawersSeen_ = 0;
  std::vector<LineRenderer*> lines_;
  size_t linesSeen_ = 0;
  std::vector<DirectionalLight*> lights_;
  std::vector<std::string> screenshots_;
  bool optionShotTaken_ = false;  // the one the run's options ask for
  RenderStats frame_;
  RenderStats lastFrame_;
  std::function<void()> toolOverlay_;
};

}  // namespace engine
