#pragma once
// MeshPass: the mesh drawers, gathered by shape and drawn instanced, one draw call per shape:
// into the shadow map from the sun, then onto the screen lit. Internal to the GLES renderer.

#include <GLES3/gl3.h>

#include <array>
#include <vector>

#include "engine/render/gl_program.h"
#include "engine/render/mesh_data.h"
#include "engine/render/shadow_frustum.h"

namespace engine {

class MeshDrawer;
class ShadowMap;
struct RenderStats;

// The sun and the ambient light, colours linear.
struct SceneLight {
  Vec3 toLight{0, 1, 0};
  Vec3 color{1, 1, 1};
  Vec3 skyAmbient{0.2f, 0.2f, 0.2f};
  Vec3 groundAmbient{0.1f, 0.1f, 0.1f};
  float shadowStrength = 0.6f;
  float shadowSoftness = 1.5f;
};

class MeshPass {
 public:
  MeshPass();  // throws RenderError
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  // Sorts this frame's drawers into instance lists and uploads them.
  void Collect(const std::vector<MeshDrawer*>& drawers);
  const std::vector<Bounds>& casterBounds() const { return casterBounds_; }
  const std::vector<Bounds>& allBounds() const { return allBounds_; }

  void DrawDepth(const ShadowFrustum& frustum, RenderStats& stats);
  void Draw(const Mat4& viewProjection, const Vec3& cameraPosition, const SceneLight& light,
            const ShadowFrustum& frustum, const ShadowMap* shadows, RenderStats& stats);

 private:
  struct Instance {
    Mat4 model;
    Color color;
  };
  // Two instance lists per shape: everything, and the shadow casters.
  enum List { kAll = 0, kCasters = 1 };
  struct Shape {
    GLuint vertices = 0;
    GLsizei vertexCount = 0;
    std::array<GLuint, 2> vao{};
    std::array<GLuint, 2> instanceBuffer{};
    std::array<std::vector<Instance>, 2> instances;
  };

  void MakeShape(Shape& shape, const MeshData& data);
  void DrawList(List list, RenderStats& stats, bool counted);

  std::array<Shape, kMeshShapes.size()> shapes_;
  std::vector<Bounds> casterBounds_, allBounds_;
  GlProgram lit_;
  GlProgram depth_;
};

}  // namespace engine
