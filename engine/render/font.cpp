/*
 * Rasterises glyphs on demand into an atlas and caches where each one landed, along with its
 * placement and pen step. A face that fails to load stays null, and every metric then comes out as
 * zero.
 */
#include "engine/render/font.h"

#include <stb/stb_truetype.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine {
namespace {

int ClampSize(int pixelSize) { return std::clamp(pixelSize, 1, 256); }

}  // namespace

// The vertical metrics are in unscaled font units; Scale turns them into pixels.
struct Font::Face {
  stbtt_fontinfo info;
  int ascent = 0, descent = 0, lineGap = 0;
};

Font::Font(const std::string& file) : file_(file) {
  auto face = std::make_unique<Face>();
  if (file_.empty() || !stbtt_InitFont(&face->info, file_.data(), 0)) {
    Log::Error("Font: cannot read " + file + "; text will not show");
    return;
  }
  stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
  face_ = std::move(face);
}

Font::~Font() = default;

float Font::Scale(int pixelSize) const {
  return face_ ? stbtt_ScaleForPixelHeight(&face_->info, float(ClampSize(pixelSize))) : 0.0f;
}

float Font::Ascent(int pixelSize) const { return face_ ? face_->ascent * Scale(pixelSize) : 0; }

float Font::LineHeight(int pixelSize) const {
  if (!face_) return 0;
  // Descent is negative below the baseline, so subtracting it adds: 1900 - (-500) + 0 = 2400
  // units.
  return (face_->ascent - face_->descent + face_->lineGap) * Scale(pixelSize);
}

float Font::Kerning(uint32_t left, uint32_t right, int pixelSize) const {
  if (!face_) return 0;
  int a = stbtt_FindGlyphIndex(&face_->info, int(left));
  int b = stbtt_FindGlyphIndex(&face_->info, int(right));
  return stbtt_GetGlyphKernAdvance(&face_->info, a, b) * Scale(pixelSize);
}

Font::Glyph Font::GetGlyph(uint32_t codepoint, int pixelSize) {
  // Clamped before the key is made, so sizes 256 and 300 share one entry.
  pixelSize = ClampSize(pixelSize);
  auto key = std::make_pair(codepoint, pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph g;
  if (!face_) return g;
  float scale = Scale(pixelSize);
  int index = stbtt_FindGlyphIndex(&face_->info, int(codepoint));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face_->info, index, &advance, &bearing);
  g.advance = advance * scale;
  int x0, y0, x1, y1;
  stbtt_GetGlyphBitmapBox(&face_->info, index, scale, scale, &x0, &y0, &x1, &y1);
  int w = x1 - x0, h = y1 - y0;
  if (w > 0 && h > 0) {
    std::optional<glm::ivec2> at = atlas_.Allocate(w, h);
    if (!at) {
      Log::Warning("Font: the glyph atlas is full; it starts afresh");
      atlas_.Clear();
      // Cached glyphs point at texels that the cleared atlas will hand out again, so both must be
      // emptied together.
      glyphs_.clear();
      at = atlas_.Allocate(w, h);
      // Returned with its advance but no size: the pen still moves and no quad is drawn.
      if (!at) return g;  // larger than the whole atlas
    }
    std::vector<unsigned char> coverage(size_t(w) * h);
    stbtt_MakeGlyphBitmap(&face_->info, coverage.data(), w, h, w, scale, scale, index);
    atlas_.Write(*at, w, h, coverage.data());
    g.texels = {float(at->x), float(at->y), float(w), float(h)};
  }
  // The bitmap box has Y down from the baseline, so y1 is its bottom edge; a tail reaching 5
  // pixels below gives an offset of -5.
  g.offset = {float(x0), float(-y1)};
  g.size = {float(w), float(h)};
  glyphs_[key] = g;
  return g;
}

}  // namespace engine
