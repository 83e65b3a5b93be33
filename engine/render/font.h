#pragma once
// Font: one TrueType face (DejaVu Sans) rasterised with stb_truetype into a GlyphAtlas on
// demand. Glyphs are cut at whole pixel sizes and scaled to the size asked for. The atlas also
// holds a block of full coverage, so plain quads can batch with text.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/mapped_file.h"
#include "engine/render/canvas_2d.h"
#include "engine/render/glyph_atlas.h"

namespace engine {

class Font {
 public:
  struct Glyph {
    PixelRect texels;   // the bitmap in the atlas: its top-left texel and size
    Vec2 offset{0, 0};  // bitmap's bottom-left from the pen on the baseline, pixels
    Vec2 size{0, 0};    // bitmap size, pixels
    float advance = 0;  // pen step, pixels
  };

  static constexpr const char* kDefaultFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // A font that cannot be read is logged once and lays out and draws nothing.
  explicit Font(const std::string& file = kDefaultFile);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool loaded() const { return face_ != nullptr; }
  // Metrics at a whole pixel size (1..256).
  Glyph GetGlyph(uint32_t codepoint, int pixelSize);
  float Kerning(uint32_t left, uint32_t right, int pixelSize) const;
  float Ascent(int pixelSize) const;
  float LineHeight(int pixelSize) const;

  const GlyphAtlas& atlas() const { return atlas_; }

 private:
  struct Face;
  float Scale(int pixelSize) const;

  MappedFile file_;  // stb_truetype reads the face from it for the font's life
  std::unique_ptr<Face> face_;
  GlyphAtlas atlas_;
  std::map<std::pair<uint32_t, int>, Glyph> glyphs_;
};

}  // namespace engine
