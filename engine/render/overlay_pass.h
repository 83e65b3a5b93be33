#pragma once
// OverlayPass: the 2D layer's batches over the finished 3D frame, blended, one draw call per
// batch, with a GPU copy of each texture kept while the texture lives, and one of the glyph
// atlas (a single-channel texture). Internal to the GLES renderer.

#include <GLES3/gl3.h>

#include <map>
#include <memory>

#include "engine/render/canvas_2d.h"
#include "engine/render/gl_program.h"

namespace engine {

class GlyphAtlas;
struct RenderStats;

class OverlayPass {
 public:
  OverlayPass();  // throws RenderError
  ~OverlayPass();
  OverlayPass(const OverlayPass&) = delete;
  OverlayPass& operator=(const OverlayPass&) = delete;

  void Draw(Canvas2D& canvas, RenderStats& stats);

 private:
  struct GpuTexture {
    GLuint name = 0;
    unsigned version = 0;
    std::weak_ptr<const Texture> source;
  };

  GLuint Upload(const std::shared_ptr<const Texture>& texture);
  void UploadAtlas(const GlyphAtlas& atlas);
  void DropDeadTextures();
  void EnsureIndices(size_t quads);

  GlProgram program_;
  GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  size_t indexedQuads_ = 0;
  std::map<uint64_t, GpuTexture> textures_;
  GLuint atlasTexture_ = 0;
  int atlasSize_ = 0;  // of the GPU copy
  unsigned atlasVersion_ = 0;
};

}  // namespace engine
