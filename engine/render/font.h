#pragma once
// Font: one TrueType face (DejaVu Sans) rasterised with stb_truetype into a glyph atlas on
// demand. Glyphs are cut at whole pixel sizes and scaled to the size asked for. The atlas also
// holds a block of white texels, so plain quads can batch with text.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/canvas_2d.h"

namespace engine {

class Texture;

class Font {
 public:
  struct Glyph {
    PixelRect uv;       // in the atlas, fractions from its bottom-left
    Vec2 offset{0, 0};  // bitmap's bottom-left from the pen on the baseline, pixels
    Vec2 size{0, 0};    // bitmap size, pixels
    float advance = 0;  // pen step, pixels
  };

  static constexpr const char* kDefaultFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr int kAtlasSize = 1024;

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

  const std::shared_ptr<Texture>& atlas() const { return atlas_; }
  PixelRect whiteUv() const;

 private:
  struct Face;
  bool Place(int width, int height, int& x, int& y);
  void ResetAtlas();
  float Scale(int pixelSize) const;

  std::vector<unsigned char> bytes_;
  std::unique_ptr<Face> face_;
  std::shared_ptr<Texture> atlas_;
  std::map<std::pair<uint32_t, int>, Glyph> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine
