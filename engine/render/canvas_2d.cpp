/*
 * Turns rectangles and UTF-8 text into a list of coloured, textured quads, grouped into batches
 * that a renderer can draw in order. Text goes through two passes over the same code points: the
 * first records the width of each line, the second aligns the lines and places a quad per visible
 * glyph. Glyph quads and plain quads carry a null texture and texel coordinates in the font's
 * atlas, while textured quads carry the caller's texture and uv. The font is created on first
 * need, and quads pile up until the list is cleared.
 */
#include "engine/render/canvas_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// The next code point of `s` from `i`; malformed bytes read as U+FFFD, one byte each.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  // Needs i < s.size(). At least this byte is consumed on every path, which is what ends the
  // callers' loops.
  unsigned char c = s[i++];
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0 || c >= 0xF8) return kReplacement;
  // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1 and the mask 0x1F, leaving
  // 3; then (3 << 6) | 0x29 = 0xE9, an é.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks a sequence is left unread and starts the next code point: C3 followed
    // by 'b' gives U+FFFD, then b.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

// Rounds to the nearest whole size but never below 1, so callers can divide by it: 30.4 is cut at
// 30 and scaled by 1.013, 0.4 is cut at 1 and scaled by 0.4.
int GlyphSize(float pixelSize) { return std::max(1, static_cast<int>(std::lround(pixelSize))); }

}  // namespace

Canvas2D::Canvas2D() : fontFile_(Font::kDefaultFile) {}
// Defined here because the header only forward-declares Font, and unique_ptr needs the complete
// type to delete it.
Canvas2D::~Canvas2D() = default;

Font& Canvas2D::font() {
  if (!font_) font_ = std::make_unique<Font>(fontFile_);
  return *font_;
}

void Canvas2D::Clear() {
  vertices_.clear();
  batches_.clear();
}

void Canvas2D::DrawQuad(const PixelRect& rect, const Color& color) {
  DrawQuad(rect, color, nullptr);
}

void Canvas2D::DrawQuad(const PixelRect& rect, const Color& color,
                        const std::shared_ptr<const Texture>& texture, const PixelRect& uv) {
  Vec2 a = rect.min(), b = rect.max();
  DrawQuad({a, Vec2(b.x, a.y), b, Vec2(a.x, b.y)}, color, texture, uv);
}

void Canvas2D::DrawQuad(const std::array<Vec2, 4>& corners, const Color& color,
                        const std::shared_ptr<const Texture>& texture, const PixelRect& uv) {
  if (color.a <= 0) return;
  if (texture) {
    AddQuad(corners, uv, color, texture);
    return;
  }
  // The uv rectangle has no size, so all four corners sample the same fully covered texel and the
  // quad shows its plain colour. Asking for the texel creates the font if no text has done so yet.
  Vec2 solid = font().atlas().solidTexel();
  AddQuad(corners, {solid.x, solid.y, 0, 0}, color, nullptr);
}

void Canvas2D::AddQuad(const std::array<Vec2, 4>& c, const PixelRect& uv, const Color& color,
                       const std::shared_ptr<const Texture>& texture) {
  // Only the last batch may grow, since merging with an earlier one would change the drawing
  // order; textures A, B, A make three batches. The first quad's index is taken before the
  // vertices are added, so it is the index of the quad about to be stored.
  if (batches_.empty() || batches_.back().texture != texture)
    batches_.push_back({texture, static_cast<uint32_t>(quadCount()), 0});
  ++batches_.back().quadCount;
  Vec2 u0 = uv.min(), u1 = uv.max();
  vertices_.push_back({c[0], u0, color});
  vertices_.push_back({c[1], {u1.x, u0.y}, color});
  vertices_.push_back({c[2], u1, color});
  vertices_.push_back({c[3], {u0.x, u1.y}, color});
}

size_t Canvas2D::MeasureLines(std::span<const TextSpan> spans, int glyphSize) {
  Font& f = font();
  // Starting with one zero width makes empty text count as one line.
  lineWidths_.assign(1, 0.0f);
  uint32_t previous = 0;
  for (const TextSpan& span : spans) {
    for (size_t i = 0; i < span.text.size();) {
      uint32_t cp = NextCodePoint(span.text, i);
      if (cp == '\n') {
        lineWidths_.push_back(0);
        previous = 0;
        continue;
      }
      float& width = lineWidths_.back();
      // A previous of 0 means no left neighbour. It is reset at a newline but not between spans,
      // so a pair split by a colour change is still kerned.
      if (previous) width += f.Kerning(previous, cp, glyphSize);
      width += f.GetGlyph(cp, glyphSize).advance;
      previous = cp;
    }
  }
  return lineWidths_.size();
}

void Canvas2D::DrawText(std::string_view utf8, const PixelRect& box, float pixelSize,
                        const Color& color, TextAlign align, TextVAlign valign) {
  const TextSpan span{utf8, color};
  DrawText(std::span<const TextSpan>(&span, 1), box, pixelSize, align, valign);
}

void Canvas2D::DrawText(std::span<const TextSpan> spans, const PixelRect& box, float pixelSize,
                        TextAlign align, TextVAlign valign) {
  Font& f = font();
  if (!f.loaded() || pixelSize <= 0) return;
  int glyphSize = GlyphSize(pixelSize);
  float k = pixelSize / glyphSize;  // glyphs are cut at whole sizes and scaled to the asked one
  // Must come before startLine, which reads the widths it leaves behind. Both passes have to see
  // the same spans and glyph size, or the line index and the alignment would no longer match.
  size_t lines = MeasureLines(spans, glyphSize);
  float lineHeight = f.LineHeight(glyphSize) * k;
  float block = lineHeight * lines;
  // Y runs up and the block hangs down from top. For Middle, a box at y 200 with height 80 and a
  // block of 40 gives 200 + 60 = 260, so the text fills 260 down to 220.
  float top = valign == TextVAlign::Top      ? box.y + box.height
              : valign == TextVAlign::Middle ? box.y + (box.height + block) * 0.5f
                                             : box.y + block;
  float baseline = top - f.Ascent(glyphSize) * k;
  // A second pass over the same code points places the glyphs line by line.
  size_t line = 0;
  float x = 0;
  auto startLine = [&] {
    float width = lineWidths_[line] * k;
    x = align == TextAlign::Left     ? box.x
        : align == TextAlign::Center ? box.x + (box.width - width) * 0.5f
                                     : box.x + box.width - width;
  };
  startLine();
  uint32_t previous = 0;
  for (const TextSpan& span : spans) {
    for (size_t i = 0; i < span.text.size();) {
      uint32_t cp = NextCodePoint(span.text, i);
      if (cp == '\n') {
        ++line;
        baseline -= lineHeight;
        startLine();
        previous = 0;
        continue;
      }
      if (previous) x += f.Kerning(previous, cp, glyphSize) * k;
      Font::Glyph g = f.GetGlyph(cp, glyphSize);
      // Spaces have no bitmap and transparent spans draw nothing, yet both still move the pen
      // below, so the layout matches the measured widths.
      if (g.size.x > 0 && g.size.y > 0 && span.color.a > 0) {
        Vec2 lo(x + g.offset.x * k, baseline + g.offset.y * k);
        Vec2 hi = lo + g.size * k;
        // The bitmap's bottom row (the last in the atlas) goes to the quad's bottom edge.
        PixelRect texels{g.texels.x, g.texels.y + g.texels.height, g.texels.width,
                         -g.texels.height};
        // With a bitmap at texel row 10 and 20 rows high, the rectangle starts at 30 with height
        // -20: the lower corners get row 30, the upper ones row 10.
        AddQuad({lo, Vec2(hi.x, lo.y), hi, Vec2(lo.x, hi.y)}, texels, span.color, nullptr);
      }
      x += g.advance * k;
      previous = cp;
    }
  }
}

Vec2 Canvas2D::MeasureText(std::string_view utf8, float pixelSize) {
  Font& f = font();
  if (!f.loaded() || pixelSize <= 0) return {0, 0};
  int glyphSize = GlyphSize(pixelSize);
  float k = pixelSize / glyphSize;
  // The colour is a filler; measuring reads only the text.
  const TextSpan span{utf8, Color(1)};
  size_t lines = MeasureLines(std::span<const TextSpan>(&span, 1), glyphSize);
  float width = 0;
  for (float w : lineWidths_) width = std::max(width, w * k);
  return {width, f.LineHeight(glyphSize) * k * lines};
}

float Canvas2D::LineHeight(float pixelSize) {
  if (pixelSize <= 0) return 0;
  int glyphSize = GlyphSize(pixelSize);
  return font().LineHeight(glyphSize) * pixelSize / glyphSize;
}

}  // namespace engine
