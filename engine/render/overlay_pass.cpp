/*
 * Draws a canvas's 2D batches with GL. Draw first frees the GPU copies of textures that have died,
 * then uploads the canvas's vertices once and walks the batches in order, each one drawing its
 * range of a shared index buffer. A batch with a texture samples that texture's RGBA copy, and one
 * without samples the glyph atlas. Both kinds of copy are refreshed only when a batch needs them
 * and the size or version recorded at the last upload no longer matches.
 */
#include "engine/render/overlay_pass.h"

#include <vector>

#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_sources.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

using Vertex = Canvas2D::Vertex;

// A texture name, bound, filtered bilinearly and clamped at its edges.
GLuint NewTexture() {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // GL's default minifying filter expects mipmaps. Only level 0 is uploaded here, so without this
  // line the texture would be incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return name;
}

}  // namespace

OverlayPass::OverlayPass()
    : program_("overlay", shaders::kOverlayVertex, shaders::kOverlayFragment) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glEnableVertexAttribArray(0);
  // The attribute pointer captures the buffer bound to GL_ARRAY_BUFFER at this moment, so
  // vertexBuffer_ must be bound first. Draw can later refill that buffer without setting the
  // pointers again.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        BufferOffset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        BufferOffset(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        BufferOffset(offsetof(Vertex, color)));
  // The index buffer binding is stored in the bound vertex array, so it must be made before vao_
  // is unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBindVertexArray(0);
}

// The GL context that owns these objects must still be current here.
OverlayPass::~OverlayPass() {
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.name);
  if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vao_);
}

// Quads share one index pattern, two triangles each; it grows to the largest frame seen.
void OverlayPass::EnsureIndices(size_t quads) {
  if (quads <= indexedQuads_) return;
  // Growing to at least double keeps slowly rising counts from rebuilding the buffer every frame:
  // with 100 quads indexed, asking for 101 builds 200, while asking for 500 builds 500.
  size_t size = std::max<size_t>(quads, indexedQuads_ * 2);
  std::vector<GLuint> indices;
  indices.reserve(size * 6);
  // Quad q owns vertices 4q to 4q+3, so quad 1 yields 4, 5, 6, 4, 6, 7.
  for (GLuint q = 0; q < size; ++q)
    for (GLuint k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
  glBindVertexArray(vao_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLuint), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  indexedQuads_ = size;
}

GLuint OverlayPass::Upload(const std::shared_ptr<const Texture>& texture) {
  // A texture seen for the first time gets an empty entry here. GL never hands out 0 as a texture
  // name, so a zero name marks the entry as new.
  GpuTexture& gpu = textures_[texture->id()];
  bool fresh = gpu.name == 0;
  if (fresh) {
    gpu.name = NewTexture();
    gpu.source = texture;
  }
  glBindTexture(GL_TEXTURE_2D, gpu.name);
  if (fresh || gpu.version != texture->version()) {
    const ImageData& image = texture->image();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    gpu.version = texture->version();
  }
  return gpu.name;
}

// The atlas only grows: a new size is a new image, otherwise the new glyphs are copied in place.
void OverlayPass::UploadAtlas(const GlyphAtlas& atlas) {
  if (!atlasTexture_) atlasTexture_ = NewTexture();
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  // The bind above comes before this return because the coming draw samples the atlas even when
  // nothing has changed.
  if (atlasSize_ == atlas.size() && atlasVersion_ == atlas.version()) return;
  // Atlas rows hold one byte per texel, so the default alignment of 4 would skew any atlas whose
  // width is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (atlasSize_ != atlas.size())
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.size(), atlas.size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.texels().data());
  else
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.size(), atlas.size(), GL_RED, GL_UNSIGNED_BYTE,
                    atlas.texels().data());
  atlasSize_ = atlas.size();
  atlasVersion_ = atlas.version();
}

void OverlayPass::DropDeadTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.name);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void OverlayPass::Draw(Canvas2D& canvas, RenderStats& stats) {
  // Runs before the empty check, so dead textures are freed even on frames without any 2D content.
  DropDeadTextures();
  if (canvas.batches().empty()) return;
  EnsureIndices(canvas.quadCount());
  program_.Use();
  glUniform2f(program_.Uniform("u_screenSize"), canvas.size().x, canvas.size().y);
  glUniform1i(program_.Uniform("u_texture"), 0);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, canvas.vertices().size() * sizeof(Vertex), canvas.vertices().data(),
               GL_STREAM_DRAW);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1 gives
  // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  const GlyphAtlas& atlas = canvas.font().atlas();
  GLint atlasSize = program_.Uniform("u_atlasSize"), coverage = program_.Uniform("u_coverage");
  for (const Canvas2D::Batch& batch : canvas.batches()) {
    if (batch.texture)
      Upload(batch.texture);
    else
      UploadAtlas(atlas);
    glUniform1f(atlasSize, batch.texture ? 0.0f : float(atlas.size()));
    glUniform1i(coverage, batch.texture ? 0 : 1);
    // The offset is in bytes: a batch starting at quad 3 begins at 3 * 6 * 4 = 72.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                   BufferOffset(size_t(batch.firstQuad) * 6 * sizeof(GLuint)));
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
