#pragma once
// GlyphAtlas: the coverage of the glyphs text is drawn with, one byte a texel (a GPU copy in a
// single-channel texture), packed in shelves: left to right along a row, a new row below when
// the row is full. A block of full coverage in the top-left corner lets plain quads batch with
// text. It starts at kInitialSize texels square, enough for a screen's worth of labels, and
// doubles up to kMaxSize when a glyph does not fit, every texel staying where it was, so places
// handed out stay valid.
//
// Places are texels from the top-left corner, rows downward (the order of texels()).
//
//   GlyphAtlas atlas;
//   if (auto at = atlas.Allocate(w, h)) atlas.Write(*at, w, h, coverage.data());

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GlyphAtlas {
 public:
  static constexpr int kInitialSize = 256;
  static constexpr int kMaxSize = 2048;  // every OpenGL ES 3.0 device takes textures this large

  GlyphAtlas();

  // The top-left texel of a free width x height area, growing the atlas when needed; nullopt
  // when it is full at kMaxSize (Clear, then try again) or the area is larger than that.
  std::optional<glm::ivec2> Allocate(int width, int height);
  // Copies a width x height coverage bitmap (rows from the top) to `at`, from Allocate.
  void Write(glm::ivec2 at, int width, int height, const uint8_t* coverage);
  // Every glyph gone; the size stays.
  void Clear();

  int size() const { return size_; }
  const std::vector<uint8_t>& texels() const {
    return texels_;
  }  // size() x size(), rows from the top
  // Changes with every write, growth and clear; the GPU copy follows it.
  unsigned version() const { return version_; }
  // A texel in the middle of the full-coverage block, away from its filtered edges.
  Vec2 solidTexel() const;

 private:
  void Grow();

  int size_ = kInitialSize;
  std::vector<uint8_t> texels_;
  unsigned version_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine
