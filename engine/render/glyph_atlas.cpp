#include "engine/render/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

constexpr int kSolidBlock = 4;  // texels of full coverage in the top-left corner
constexpr int kPadding = 1;     // keeps bilinear filtering from bleeding between glyphs

}  // namespace

GlyphAtlas::GlyphAtlas() : texels_(size_t(size_) * size_) { Clear(); }

std::optional<glm::ivec2> GlyphAtlas::Allocate(int width, int height) {
  if (width <= 0 || height <= 0 || width + kPadding > kMaxSize || height + kPadding > kMaxSize)
    return std::nullopt;
  for (;;) {
    int x = shelfX_, y = shelfY_, rowHeight = shelfHeight_;
    if (x + width + kPadding > size_) {  // a new shelf below this one
      y += rowHeight;
      x = 0;
      rowHeight = 0;
    }
    if (x + width + kPadding <= size_ && y + height + kPadding <= size_) {
      shelfX_ = x + width + kPadding;
      shelfY_ = y;
      shelfHeight_ = std::max(rowHeight, height + kPadding);
      return glm::ivec2(x, y);
    }
    if (size_ >= kMaxSize) return std::nullopt;
    Grow();
  }
}

void GlyphAtlas::Write(glm::ivec2 at, int width, int height, const uint8_t* coverage) {
  for (int row = 0; row < height; ++row)
    std::memcpy(&texels_[size_t(at.y + row) * size_ + at.x], coverage + size_t(row) * width,
                size_t(width));
  ++version_;
}

void GlyphAtlas::Clear() {
  std::fill(texels_.begin(), texels_.end(), 0);
  for (int row = 0; row < kSolidBlock; ++row)
    std::fill_n(&texels_[size_t(row) * size_], kSolidBlock, 255);
  // Glyphs start on the row below the block.
  shelfX_ = 0;
  shelfY_ = kSolidBlock + kPadding;
  shelfHeight_ = 0;
  ++version_;
}

Vec2 GlyphAtlas::solidTexel() const { return Vec2(kSolidBlock * 0.5f); }

// Twice as wide and high; the rows so far keep their places in the top-left quarter.
void GlyphAtlas::Grow() {
  int grown = size_ * 2;
  std::vector<uint8_t> texels(size_t(grown) * grown);
  for (int row = 0; row < size_; ++row)
    std::memcpy(&texels[size_t(row) * grown], &texels_[size_t(row) * size_], size_t(size_));
  texels_ = std::move(texels);
  size_ = grown;
  ++version_;
}

}  // namespace engine
