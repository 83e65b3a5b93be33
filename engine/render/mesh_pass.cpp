/*
 * Draws the mesh drawers with instancing, from buffers refilled by each Collect. The constructor
 * uploads each shape's vertices once and builds two vertex arrays per shape, one reading the list
 * of all instances and one the shadow casters. Collect must run before DrawDepth and Draw, which
 * only replay its lists through DrawList. It also leaves world bounds for both lists. The two draw
 * methods set the culling state they need themselves, so neither relies on what the other left.
 */
#include "engine/render/mesh_pass.h"

#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/mesh_drawer.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_sources.h"
#include "engine/render/shadow_map.h"

namespace engine {
namespace {

// Approximates the sRGB curve with a power of 2.2, so 0.5 becomes about 0.218. Alpha is coverage,
// not light, and stays as it is.
Color ToLinear(const Color& c) {
  return {std::pow(c.r, 2.2f), std::pow(c.g, 2.2f), std::pow(c.b, 2.2f), c.a};
}

}  // namespace

MeshPass::MeshPass()
    : lit_("mesh", shaders::kMeshVertex, shaders::kMeshFragment),
      depth_("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment) {
  for (MeshShape s : kMeshShapes) MakeShape(shapes_[static_cast<size_t>(s)], MeshData::Of(s));
}

MeshPass::~MeshPass() {
  for (Shape& s : shapes_) {
    glDeleteVertexArrays(2, s.vao.data());
    glDeleteBuffers(2, s.instanceBuffer.data());
    glDeleteBuffers(1, &s.vertices);
  }
}

// Uploads positions only; the normals in MeshData are not sent to the GPU. The same vertex buffer
// serves both vertex arrays, which differ only in their instance buffer.
void MeshPass::MakeShape(Shape& shape, const MeshData& data) {
  std::vector<Vec3> positions;
  for (auto& v : data.vertices) positions.push_back(v.position);
  shape.vertexCount = static_cast<GLsizei>(positions.size());
  glGenBuffers(1, &shape.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, shape.vertices);
  glBufferData(GL_ARRAY_BUFFER, positions.size() * sizeof(Vec3), positions.data(), GL_STATIC_DRAW);
  glGenVertexArrays(2, shape.vao.data());
  glGenBuffers(2, shape.instanceBuffer.data());
  for (int list = 0; list < 2; ++list) {
    glBindVertexArray(shape.vao[list]);
    glBindBuffer(GL_ARRAY_BUFFER, shape.vertices);
    glEnableVertexAttribArray(shaders::kPositionSlot);
    glVertexAttribPointer(shaders::kPositionSlot, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this binding must
    // come after the position setup and before the instance attributes.
    glBindBuffer(GL_ARRAY_BUFFER, shape.instanceBuffer[list]);
    // A matrix attribute takes four consecutive slots, one vec4 column each; column 2 starts 2 *
    // 16 = 32 bytes into the matrix.
    for (unsigned column = 0; column < 4; ++column) {
      GLuint slot = shaders::kModelSlot + column;
      glEnableVertexAttribArray(slot);
      glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            BufferOffset(offsetof(Instance, model) + column * sizeof(Vec4)));
      // Divisor 1 advances the attribute once per instance instead of once per vertex.
      glVertexAttribDivisor(slot, 1);
    }
    glEnableVertexAttribArray(shaders::kColorSlot);
    glVertexAttribPointer(shaders::kColorSlot, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          BufferOffset(offsetof(Instance, color)));
    glVertexAttribDivisor(shaders::kColorSlot, 1);
  }
  glBindVertexArray(0);
}

void MeshPass::Collect(const std::vector<MeshDrawer*>& drawers) {
  // Clearing keeps the vectors' capacity, so a steady scene does not allocate here again.
  for (Shape& s : shapes_)
    for (auto& list : s.instances) list.clear();
  casterBounds_.clear();
  allBounds_.clear();
  for (MeshDrawer* d : drawers) {
    auto shape = d->shape();
    // A drawer with an unknown mesh name adds neither an instance nor bounds.
    if (!shape) continue;
    Shape& s = shapes_[static_cast<size_t>(*shape)];
    const Mat4& model = d->transform().localToWorld();
    Instance instance{model, ToLinear(d->color)};
    const MeshData& data = MeshData::Of(*shape);
    Bounds bounds = Bounds::Transformed(model, data.boundsMin, data.boundsMax);
    s.instances[kAll].push_back(instance);
    allBounds_.push_back(bounds);
    // Casters go into both lists; the others are drawn but cast nothing.
    if (!d->castShadows) continue;
    s.instances[kCasters].push_back(instance);
    casterBounds_.push_back(bounds);
  }
  for (Shape& s : shapes_)
    for (int list = 0; list < 2; ++list) {
      // An empty list leaves old data in its buffer, which is never drawn because DrawList skips
      // empty lists too.
      if (s.instances[list].empty()) continue;
      glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer[list]);
      // New storage goes under the same buffer name, so the vertex arrays made in MakeShape stay
      // valid while the list changes size.
      glBufferData(GL_ARRAY_BUFFER, s.instances[list].size() * sizeof(Instance),
                   s.instances[list].data(), GL_STREAM_DRAW);
    }
}

// Issues one instanced call per shape that has instances. Draw calls are always added to the
// stats, but instances and triangles only when counted is true, so the shadow pass does not count
// casters twice. Ten boxes of 36 vertices add 1 call, 10 instances and 120 triangles.
void MeshPass::DrawList(List list, RenderStats& stats, bool counted) {
  for (Shape& s : shapes_) {
    GLsizei count = static_cast<GLsizei>(s.instances[list].size());
    if (count == 0) continue;
    glBindVertexArray(s.vao[list]);
    glDrawArraysInstanced(GL_TRIANGLES, 0, s.vertexCount, count);
    ++stats.drawCalls;
    if (!counted) continue;
    stats.instances += count;
    stats.triangles += static_cast<long>(count) * (s.vertexCount / 3);
  }
  glBindVertexArray(0);
}

void MeshPass::DrawDepth(const ShadowFrustum& frustum, RenderStats& stats) {
  depth_.Use();
  glUniformMatrix4fv(depth_.Uniform("u_lightViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(frustum.viewProjection));
  // Thin walls and planes cast from both sides; the offset keeps lit faces from shadowing
  // themselves.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The first factor grows with the face's slope as seen from the light, the second is a constant
  // push in depth units.
  glPolygonOffset(1.5f, 4.0f);
  DrawList(kCasters, stats, false);
  // Left on, the offset would also shift the depth of filled triangles drawn later.
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void MeshPass::Draw(const Mat4& viewProjection, const Vec3& cameraPosition, const SceneLight& light,
                    const ShadowFrustum& frustum, const ShadowMap* shadows, RenderStats& stats) {
  lit_.Use();
  glUniformMatrix4fv(lit_.Uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(lit_.Uniform("u_lightViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(frustum.viewProjection));
  glUniform3fv(lit_.Uniform("u_cameraPosition"), 1, glm::value_ptr(cameraPosition));
  glUniform3fv(lit_.Uniform("u_toLight"), 1, glm::value_ptr(light.toLight));
  glUniform3fv(lit_.Uniform("u_lightColor"), 1, glm::value_ptr(light.color));
  glUniform3fv(lit_.Uniform("u_skyAmbient"), 1, glm::value_ptr(light.skyAmbient));
  glUniform3fv(lit_.Uniform("u_groundAmbient"), 1, glm::value_ptr(light.groundAmbient));
  glUniform1f(lit_.Uniform("u_shadowStrength"), light.shadowStrength);
  // A map alone is not enough: without a valid frustum the light matrix cannot be used for
  // lookups, so the shader is told there are no shadows.
  bool hasShadows = shadows && frustum.valid;
  glUniform1i(lit_.Uniform("u_hasShadows"), hasShadows);
  // Sampler unit 0 must match the GL_TEXTURE0 the map is bound to below.
  glUniform1i(lit_.Uniform("u_shadowMap"), 0);
  if (shadows) {
    shadows->Bind(GL_TEXTURE0);
    // Makes the softness a fraction of the map's size: 1.5 on a map of size 1024 gives about
    // 0.0015.
    float step = light.shadowSoftness / shadows->size();
    glUniform2f(lit_.Uniform("u_shadowStep"), step, step);
  }
  // DrawDepth turns culling off, so it has to be turned on again here.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  DrawList(kAll, stats, true);
}

}  // namespace engine
