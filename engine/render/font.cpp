#include "engine/render/font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr int kWhiteBlock = 4;  // texels of opaque white in the atlas's top-left corner
constexpr int kPadding = 1;     // keeps bilinear filtering from bleeding between glyphs

int ClampSize(int pixelSize) { return std::clamp(pixelSize, 1, 256); }

std::vector<unsigned char> ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

struct Font::Face {
  stbtt_fontinfo info;
  int ascent = 0, descent = 0, lineGap = 0;
};

Font::Font(const std::string& file) {
  ImageData blank;
  blank.width = blank.height = kAtlasSize;
  blank.rgba.assign(size_t(kAtlasSize) * kAtlasSize * 4, 0);
  atlas_ = std::make_shared<Texture>(std::move(blank));
  ResetAtlas();
  bytes_ = ReadFile(file);
  auto face = std::make_unique<Face>();
  if (bytes_.empty() || !stbtt_InitFont(&face->info, bytes_.data(), 0)) {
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
  return (face_->ascent - face_->descent + face_->lineGap) * Scale(pixelSize);
}

float Font::Kerning(uint32_t left, uint32_t right, int pixelSize) const {
  if (!face_) return 0;
  int a = stbtt_FindGlyphIndex(&face_->info, int(left));
  int b = stbtt_FindGlyphIndex(&face_->info, int(right));
  return stbtt_GetGlyphKernAdvance(&face_->info, a, b) * Scale(pixelSize);
}

PixelRect Font::whiteUv() const {
  // The middle of the white block, away from its filtered edges.
  float c = (kWhiteBlock * 0.5f) / kAtlasSize;
  return {c, 1.0f - c, 0, 0};
}

Font::Glyph Font::GetGlyph(uint32_t codepoint, int pixelSize) {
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
  int ax = 0, ay = 0;
  if (w > 0 && h > 0 && !Place(w, h, ax, ay)) {
    Log::Warning("Font: the glyph atlas is full; it starts afresh");
    ResetAtlas();
    if (!Place(w, h, ax, ay)) return g;  // larger than the whole atlas
  }
  if (w > 0 && h > 0) {
    std::vector<unsigned char> coverage(size_t(w) * h);
    stbtt_MakeGlyphBitmap(&face_->info, coverage.data(), w, h, w, scale, scale, index);
    ImageData& pixels = atlas_->EditPixels();
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col) {
        unsigned char* px = &pixels.rgba[(size_t(ay + row) * kAtlasSize + ax + col) * 4];
        px[0] = px[1] = px[2] = 255;
        px[3] = coverage[size_t(row) * w + col];
      }
    g.uv = {float(ax) / kAtlasSize, 1.0f - float(ay + h) / kAtlasSize, float(w) / kAtlasSize,
            float(h) / kAtlasSize};
  }
  g.offset = {float(x0), float(-y1)};
  g.size = {float(w), float(h)};
  glyphs_[key] = g;
  return g;
}

// Shelf packing: left to right along a row, a new row below when the row is full.
bool Font::Place(int width, int height, int& x, int& y) {
  if (width + kPadding > kAtlasSize || height + kPadding > kAtlasSize) return false;
  if (shelfX_ + width + kPadding > kAtlasSize) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + height + kPadding > kAtlasSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += width + kPadding;
  shelfHeight_ = std::max(shelfHeight_, height + kPadding);
  return true;
}

void Font::ResetAtlas() {
  glyphs_.clear();
  ImageData& pixels = atlas_->EditPixels();
  std::fill(pixels.rgba.begin(), pixels.rgba.end(), 0);
  for (int row = 0; row < kWhiteBlock; ++row)
    for (int col = 0; col < kWhiteBlock; ++col)
      std::fill_n(&pixels.rgba[(size_t(row) * kAtlasSize + col) * 4], 4, 255);
  // Glyphs start on the row below the white block.
  shelfX_ = 0;
  shelfY_ = kWhiteBlock + kPadding;
  shelfHeight_ = 0;
}

}  // namespace engine
