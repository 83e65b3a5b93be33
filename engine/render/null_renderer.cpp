/*
 * FrameEnd only marks the counts stale. The first lastFrame() after it starts from the base
 * class's counts and, if the scene had a main camera, adds the meshes and lines; later calls
 * return that result.
 */
#include "engine/render/null_renderer.h"

#include "engine/render/line_renderer.h"
#include "engine/render/mesh_drawer.h"

namespace engine {

void NullRenderer::DrawScene(RenderStats&) {
  sceneShown_ = mainCamera() != nullptr;  // as on the GPU: no main camera, no scene
}

void NullRenderer::FrameEnd(World& world) {
  Renderer::FrameEnd(world);
  counted_ = false;
}

const RenderStats& NullRenderer::lastFrame() const {
  if (counted_) return counts_;
  counted_ = true;
  counts_ = Renderer::lastFrame();
  if (!sceneShown_) return counts_;
  for (MeshDrawer* m : meshes()) {
    auto shape = m->shape();
    if (!shape) continue;
    ++counts_.instances;
    counts_.triangles += static_cast<long>(MeshData::Of(*shape).triangleCount());
  }
  // A line of n points has n - 1 segments: 5 points add 4, and an empty line adds 0 rather than
  // -1.
  for (LineRenderer* l : lines()) counts_.lineSegments += std::max(0, l->positionCount() - 1);
  return counts_;
}

}  // namespace engine
