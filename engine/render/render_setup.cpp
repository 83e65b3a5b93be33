/*
 * Turns a World's options and settings into an installed renderer, and makes the drawing
 * components known to a registry. A renderer already installed is kept, so a second call replaces
 * nothing. A windowed run opens its window first and hands it to the GLES renderer, with the
 * settings laid over the default values.
 */
#include "engine/render/render_setup.h"

#include <nlohmann/json.hpp>

#include "engine/assets/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/input_state.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/gles_renderer.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_drawer.h"

namespace engine {
namespace {

// Parsing runs without exceptions: malformed text gives a discarded value, which is no object and
// so becomes an empty one. The caller's value() calls need an object, and then fall back to their
// defaults.
nlohmann::json RenderSection(World& world) {
  auto section = nlohmann::json::parse(world.settings().Section("render"), nullptr, false);
  return section.is_object() ? section : nlohmann::json::object();
}

}  // namespace

void InstallRenderer(World& world) {
  InputState::Of(world);
  if (world.System<Renderer>()) return;
  const WorldOptions& o = world.options();
  if (o.headless) {
    Renderer::Of(world);
    return;
  }
  nlohmann::json section = RenderSection(world);
  WindowSettings window;
  window.width = o.windowWidth;
  window.height = o.windowHeight;
  window.msaaSamples = section.value("msaa", window.msaaSamples);
  window.vsync = section.value("vsync", window.vsync);
  GlesRenderer::Options options;
  options.shadowMapSize = section.value("shadowMapSize", options.shadowMapSize);
  auto* renderer =
      world.Install(std::make_unique<GlesRenderer>(world, SdlWindow::Open(window), options));
  if (section.contains("font")) renderer->canvas().SetFontFile(section.value("font", ""));
}

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<Camera>();
  registry.Register<MeshDrawer>();
  registry.Register<LineRenderer>();
  registry.Register<DirectionalLight>();
}

}  // namespace engine
