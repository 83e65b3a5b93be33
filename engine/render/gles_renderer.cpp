#include "engine/render/gles_renderer.h"

#include <GLES3/gl3.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/input_state.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/line_pass.h"
#include "engine/render/mesh_pass.h"
#include "engine/render/overlay_pass.h"
#include "engine/render/particle_pass.h"
#include "engine/render/render_error.h"
#include "engine/render/shadow_map.h"

namespace engine {
namespace {

Vec3 Linear(const Color& c) {
  return {std::pow(c.r, 2.2f), std::pow(c.g, 2.2f), std::pow(c.b, 2.2f)};
}

void RequireEs3() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) throw RenderError("no OpenGL ES context is current");
  int major = 0;
  if (std::sscanf(version, "OpenGL ES %d", &major) != 1 || major < 3)
    throw RenderError(std::string("OpenGL ES 3.0 is needed, the driver offers ") + version);
}

// With no light in the scene: a sun high over the left shoulder, as the level's own light.
SceneLight LightOf(const DirectionalLight* light) {
  SceneLight out;
  if (!light) {
    out.toLight = glm::normalize(Vec3(0.35f, 1.0f, -0.45f));
    return out;
  }
  out.toLight = -light->direction();
  out.color = Linear(light->color) * light->intensity;
  out.skyAmbient = Linear(light->skyAmbient);
  out.groundAmbient = Linear(light->groundAmbient);
  out.shadowStrength = light->shadowStrength;
  out.shadowSoftness = light->shadowSoftness;
  return out;
}

}  // namespace

struct GlesRenderer::Gpu {
  explicit Gpu(int shadowMapSize) : shadows(shadowMapSize) {}
  ShadowMap shadows;
  MeshPass meshes;
  LinePass lines;
  OverlayPass overlay;
  std::unique_ptr<ParticlePass> particles;  // null when its shaders fail: the rest still draws
};

GlesRenderer::GlesRenderer(World& world, std::unique_ptr<Window> window, Options options)
    : Renderer(world), window_(std::move(window)), options_(options) {
  RequireEs3();
  gpu_ = std::make_unique<Gpu>(options_.shadowMapSize);
  try {
    gpu_->particles = std::make_unique<ParticlePass>();
  } catch (const RenderError& e) {
    Log::Error(std::string("particles are not drawn: ") + e.what());
  }
  // Every program is linked now, before the first frame. The driver's compiler (on Mesa, its
  // library of built-in functions: 6 MiB) is let go, and the first frame's pipeline builds
  // reuse its memory instead of adding to it. A program linked later still links: the driver
  // brings its compiler back.
  glReleaseShaderCompiler();
}

ParticlePass* GlesRenderer::particlePass() { return gpu_->particles.get(); }

GlesRenderer::~GlesRenderer() {
  gpu_.reset();  // GPU objects go while the window's context still exists
}

Vec2 GlesRenderer::screenSize() const { return Vec2(window_->drawableSize()); }

void GlesRenderer::Input(World& world) {
  window_->PumpEvents(InputState::Of(world));
  Renderer::Input(world);
}

void GlesRenderer::DrawScene(RenderStats& stats) {
  glm::ivec2 size = window_->drawableSize();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  glDepthMask(GL_TRUE);
  Camera* camera = mainCamera();
  Color background = camera ? camera->backgroundColor : Color(0.1f, 0.1f, 0.12f, 1);
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!camera) return;

  SceneLight light = LightOf(this->light());
  gpu_->meshes.Collect(meshes());
  ShadowFrustum frustum = ShadowFrustum::Fit(-light.toLight, gpu_->meshes.casterBounds(),
                                             gpu_->meshes.allBounds(), gpu_->shadows.size());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  if (frustum.valid) {
    gpu_->shadows.BeginWrite();
    gpu_->meshes.DrawDepth(frustum, stats);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
  }
  Mat4 viewProjection = camera->projectionMatrix() * camera->viewMatrix();
  gpu_->meshes.Draw(viewProjection, camera->transform().position(), light, frustum, &gpu_->shadows,
                    stats);
  gpu_->lines.Draw(lines(), *camera, viewProjection, stats);
}

void GlesRenderer::DrawOverlay(RenderStats& stats) { gpu_->overlay.Draw(canvas(), stats); }

bool GlesRenderer::Capture(ImageData& out) {
  glm::ivec2 size = window_->drawableSize();
  out.width = size.x;
  out.height = size.y;
  std::vector<uint8_t> bottomUp(size_t(size.x) * size.y * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL reads rows from the bottom; images keep them from the top. The frame is opaque.
  out.rgba.resize(bottomUp.size());
  size_t row = size_t(size.x) * 4;
  for (int y = 0; y < size.y; ++y)
    std::memcpy(&out.rgba[size_t(y) * row], &bottomUp[size_t(size.y - 1 - y) * row], row);
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

void GlesRenderer::Present() {
  window_->Present(options_.pace ? world().time().targetFrameRate : 0);
}

void GlesRenderer::Finish() { glFinish(); }

}  // namespace engine
