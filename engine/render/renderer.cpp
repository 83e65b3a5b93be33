/*
 * Keeps the drawing lists and runs the backend-independent part of a frame. Input sizes the
 * canvas, Render resets the frame's statistics and has the backend draw the scene, and FrameEnd
 * completes the same statistics before publishing them. Mesh drawers remember their slot in the
 * list, so switching one off needs no search, while the slots it leaves empty are closed later in
 * one pass.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_drawer.h"
#include "engine/render/null_renderer.h"

namespace engine {

Renderer& Renderer::Of(World& world) {
  if (auto* r = world.System<Renderer>()) return *r;
  const WorldOptions& o = world.options();
  return *world.Install(std::make_unique<NullRenderer>(world, Vec2(o.windowWidth, o.windowHeight)));
}

Renderer::~Renderer() {
  const WorldOptions& o = world_.options();
  if (!o.screenshotFile.empty() && !optionShotTaken_)
    Log::Warning("screenshot " + o.screenshotFile + " not taken: the run ended before frame " +
                 std::to_string(o.screenshotFrame));
}

void Renderer::MakeRoomFor(LineRenderer&) {
  ++linesSeen_;
  // Seeing lines one, two and three reserves at least 2, 4 and 8 places; the fourth needs no more.
  // Taking at least double the old capacity keeps reallocations rare.
  if (lines_.capacity() < 2 * linesSeen_)
    lines_.reserve(std::max(2 * linesSeen_, 2 * lines_.capacity()));
}

void Renderer::MakeRoomFor(MeshDrawer&) {
  ++drawersSeen_;
  if (meshes_.capacity() < 2 * drawersSeen_)
    meshes_.reserve(std::max(2 * drawersSeen_, 2 * meshes_.capacity()));
}

void Renderer::Add(MeshDrawer& drawer) {
  // Headless, nobody may look at the list for a long time: gaps are closed once they make half
  // of it, or when it is full. No more drawers are listed than were seen, and it has room for
  // twice those, so closing the gaps of a full list always leaves room.
  if (meshGaps_ > 0 && (meshGaps_ * 2 >= meshes_.size() || meshes_.size() == meshes_.capacity()))
    CloseMeshGaps();
  drawer.registration_ = meshes_.size();
  meshes_.push_back(&drawer);
}

void Renderer::Remove(MeshDrawer& drawer) {
  size_t at = drawer.registration_;
  // The slot number stays on the drawer after removal, so a second Remove finds nullptr or another
  // drawer there and must not touch it.
  if (at >= meshes_.size() || meshes_[at] != &drawer) return;
  meshes_[at] = nullptr;
  ++meshGaps_;
}

const std::vector<MeshDrawer*>& Renderer::meshes() const {
  if (meshGaps_ > 0) CloseMeshGaps();
  return meshes_;
}

void Renderer::CloseMeshGaps() const {
  std::erase(meshes_, nullptr);
  meshGaps_ = 0;
  // Closing gaps shifts later drawers down: in [A, gap, B], B moves from 2 to 1. With its old
  // number, Remove would miss B and leave its pointer listed.
  for (size_t i = 0; i < meshes_.size(); ++i) meshes_[i]->registration_ = i;
}

Camera* Renderer::mainCamera() const {
  for (Camera* c : cameras_)
    if (c->isMain && c->isActiveAndEnabled()) return c;
  return nullptr;
}

void Renderer::RequestScreenshot(std::string file) { screenshots_.push_back(std::move(file)); }

void Renderer::Input(World&) { canvas_.SetSize(screenSize()); }

void Renderer::Render(World& world) {
  const WorldOptions& o = world.options();
  if (!o.screenshotFile.empty() && world.time().frameCount == o.screenshotFrame) {
    RequestScreenshot(o.screenshotFile);
    // Set on request, not on success: the destructor warns only if the chosen frame was never
    // rendered.
    optionShotTaken_ = true;
  }
  canvas_.SetSize(screenSize());
  frame_ = {};
  DrawScene(frame_);
}

void Renderer::FrameEnd(World&) {
  DrawOverlay(frame_);
  // Counted before Clear empties the canvas.
  frame_.quads2D = static_cast<int>(canvas_.quadCount());
  canvas_.Clear();
  if (toolOverlay_) toolOverlay_();
  WriteScreenshots();
  auto presentStart = std::chrono::steady_clock::now();
  Present();
  frame_.presentSeconds =
      std::chrono::duration<float>(std::chrono::steady_clock::now() - presentStart).count();
  lastFrame_ = frame_;
}

void Renderer::WriteScreenshots() {
  if (screenshots_.empty()) return;
  // Requests are taken off the list before the capture, so a failed one is dropped with a warning,
  // not retried each frame.
  auto files = std::move(screenshots_);
  screenshots_.clear();
  ImageData image;
  if (!Capture(image)) {
    for (auto& file : files)
      Log::Warning("screenshot " + file + " not taken: a headless run draws nothing");
    return;
  }
  std::string png = image.EncodePng();
  for (auto& file : files) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    if (out.good())
      Log::Info("screenshot written to " + file);
    else
      Log::Error("cannot write the screenshot " + file);
  }
}

}  // namespace engine
