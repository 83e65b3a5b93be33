/*
 * Each frame, turns the registered systems' particles into quads, one system at a time, and passes
 * them to the GLES renderer's particle pass between its Begin and End. One quad buffer serves all
 * systems in turn.
 */
#include "engine/render/particle_drawer.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gles_renderer.h"
#include "engine/render/particle_pass.h"
#include "engine/render/particle_system.h"

namespace engine {

ParticleDrawer& ParticleDrawer::Of(World& world) {
  if (auto* d = world.System<ParticleDrawer>()) return *d;
  Renderer::Of(world);  // systems render in the order they were installed
  return *world.Install(std::make_unique<ParticleDrawer>(world));
}

ParticleDrawer::ParticleDrawer(World& world)
    : world_(world), random_(world.options().seed ^ 0x9a7f1c1e5ULL) {}

ParticleDrawer::~ParticleDrawer() = default;

void ParticleDrawer::Render(World&) {
  // Reset before the early returns, so a frame that draws nothing reports zeros and not the
  // previous frame's counts.
  lastFrame_ = {};
  if (systems_.empty()) return;
  // The cast gives null for another kind of renderer or for none, and the method then stops before
  // building quads.
  auto* gpu = dynamic_cast<GlesRenderer*>(world_.System<Renderer>());
  Camera* camera = gpu ? gpu->mainCamera() : nullptr;
  ParticlePass* pass = gpu ? gpu->particlePass() : nullptr;
  if (!camera || !pass) return;
  const Transform& eye = camera->transform();
  Vec3 right = eye.right(), up = eye.up();
  pass->Begin(camera->projectionMatrix() * camera->viewMatrix());
  for (ParticleSystem* system : systems_) {
    if (system->particles().empty()) continue;
    // Without this, each system would draw the earlier ones' quads again; the vectors keep their
    // memory for reuse.
    quads_.clear();
    AppendParticleQuads(*system, right, up, quads_);
    pass->Draw(quads_);
    ++lastFrame_.batches;
    lastFrame_.quads += static_cast<int>(system->particles().size());
  }
  pass->End();
}

}  // namespace engine
