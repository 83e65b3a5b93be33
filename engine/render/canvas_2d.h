#pragma once
// Canvas2D: the 2D layer drawn over the 3D scene. Coordinates are screen pixels from the
// bottom-left corner, Y up, over the whole drawable area (size()).
//
//   Canvas2D& c = Renderer::Of(world).canvas();
//   c.DrawQuad({20, 20, 300, 80}, Color(0, 0, 0, 0.5f));               // a plain rectangle
//   c.DrawQuad(rect, Color(1), texture, {0, 0, 0.5f, 1});             // the left half of a sprite
//   c.DrawText("Gold 120", box, 36, Color(1), TextAlign::Center, TextVAlign::Middle);
//   c.DrawText({{"Hit ", white}, {"x2", yellow}}, box, 36);           // colour runs
//   Vec2 size = c.MeasureText("Gold 120", 36);                        // also in headless runs
//
// Commands may be recorded at any time during a frame; at the frame's end the renderer draws
// them over the 3D scene in the order recorded (later ones on top) and empties the list.
// Consecutive commands on the same texture share one draw call; text and plain quads both use
// the glyph atlas, so a run of labels and panels is one batch. Colours are RGBA 0..1, not
// premultiplied; uv rectangles are fractions of the texture from its bottom-left. (The quads on
// the glyph atlas carry its texels instead, from its top-left: it grows as glyphs arrive.)
//
// Text is DejaVu Sans through stb_truetype, UTF-8, one line per '\n', no wrapping; a box places
// the text by its alignment (a zero-size box is a point). pixelSize is the font's height in
// pixels from descent to ascent.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Font;
class Texture;

struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  bool Contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
};

// A stretch of text in one colour. The text is viewed, not owned: it has to outlive the
// DrawText call that takes the span (drawing copies nothing).
struct TextSpan {
  std::string_view text;  // UTF-8
  Color color{1, 1, 1, 1};
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

class Canvas2D {
 public:
  struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color color;
  };
  // A run of quads on one texture; nullptr means the glyph atlas.
  struct Batch {
    std::shared_ptr<const Texture> texture;
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
  };

  Canvas2D();
  ~Canvas2D();
  Canvas2D(const Canvas2D&) = delete;
  Canvas2D& operator=(const Canvas2D&) = delete;

  Vec2 size() const { return size_; }
  // The TrueType file text is drawn with; takes effect only before the first text.
  void SetFontFile(std::string file) { fontFile_ = std::move(file); }

  void DrawQuad(const PixelRect& rect, const Color& color);
  void DrawQuad(const PixelRect& rect, const Color& color,
                const std::shared_ptr<const Texture>& texture, const PixelRect& uv = {0, 0, 1, 1});
  // Any four corners (bottom-left, bottom-right, top-right, top-left): rotated or skewed quads.
  void DrawQuad(const std::array<Vec2, 4>& corners, const Color& color,
                const std::shared_ptr<const Texture>& texture = nullptr,
                const PixelRect& uv = {0, 0, 1, 1});
  // A quad with no alpha draws nothing and costs nothing.

  void DrawText(std::string_view utf8, const PixelRect& box, float pixelSize, const Color& color,
                TextAlign align = TextAlign::Left, TextVAlign valign = TextVAlign::Top);
  void DrawText(std::span<const TextSpan> spans, const PixelRect& box, float pixelSize,
                TextAlign align = TextAlign::Left, TextVAlign valign = TextVAlign::Top);
  void DrawText(const std::vector<TextSpan>& spans, const PixelRect& box, float pixelSize,
                TextAlign align = TextAlign::Left, TextVAlign valign = TextVAlign::Top) {
    DrawText(std::span<const TextSpan>(spans), box, pixelSize, align, valign);
  }
  // Width of the widest line and the height of all lines.
  Vec2 MeasureText(std::string_view utf8, float pixelSize);
  // Height of one line (the step between baselines).
  float LineHeight(float pixelSize);

  // For the renderer.
  void SetSize(Vec2 size) { size_ = size; }
  const std::vector<Vertex>& vertices() const { return vertices_; }  // four per quad
  const std::vector<Batch>& batches() const { return batches_; }
  size_t quadCount() const { return vertices_.size() / 4; }
  Font& font();
  void Clear();

 private:
  void AddQuad(const std::array<Vec2, 4>& corners, const PixelRect& uv, const Color& color,
               const std::shared_ptr<const Texture>& texture);

  Vec2 size_{0, 0};
  std::string fontFile_;
  std::unique_ptr<Font> font_;
  // Lays the spans out line by line into lineWidths_ (glyph pixels); returns the line count.
  size_t MeasureLines(std::span<const TextSpan> spans, int glyphSize);

  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<float> lineWidths_;  // kept: laying text out allocates nothing once warm
};

}  // namespace engine
