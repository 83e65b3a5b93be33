#include "engine/render/null_renderer.h"

#include "engine/render/line_renderer.h"
#include "engine/render/mesh_drawer.h"

namespace engine {

void NullRenderer::DrawScene(RenderStats& stats) {
  if (!mainCamera()) return;  // as on the GPU: no main camera, no scene
  for (MeshDrawer* m : meshes()) {
    auto shape = m->shape();
    if (!shape) continue;
    ++stats.instances;
    stats.triangles += static_cast<long>(MeshData::Of(*shape).triangleCount());
  }
  for (LineRenderer* l : lines()) stats.lineSegments += std::max(0, l->positionCount() - 1);
}

}  // namespace engine
