/*
 * Resolves a mesh name to a built-in shape, caching the answer, and puts the drawer on the
 * renderer's list while it is enabled.
 */
#include "engine/render/mesh_drawer.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/renderer.h"

namespace engine {

void MeshDrawer::Describe(Fields<MeshDrawer>& f) {
  f.Add("mesh", &MeshDrawer::mesh)
      .Add("color", &MeshDrawer::color)
      .Add("castShadows", &MeshDrawer::castShadows);
}

std::optional<MeshShape> MeshDrawer::shape() {
  // resolvedName_ starts as nullopt, so even an empty name is looked up once; failures are cached
  // too.
  if (mesh == resolvedName_) return resolved_;
  resolvedName_ = mesh;
  resolved_ = MeshShapeFromName(mesh);
  if (!resolved_)
    Log::Error("MeshDrawer on " + object().name() + ": no built-in mesh \"" + mesh + "\"");
  return resolved_;
}

void MeshDrawer::OnEnable() {
  // Resolves now so that a bad name is logged on enabling.
  shape();
  if (!renderer_) {
    renderer_ = &Renderer::Of(world());
    renderer_->MakeRoomFor(*this);
  }
  renderer_->Add(*this);
}

void MeshDrawer::OnDisable() {
  if (renderer_) renderer_->Remove(*this);
}

}  // namespace engine
