/*
 * Exercises the 2D canvas without a renderer by reading back the vertices and batches it records.
 * Layout is judged from the outer edges of glyph quads, with tolerances because a bitmap's edges
 * differ from the pen positions that the alignment uses. Most tests need the default font to load;
 * the last one points the canvas at a path that does not exist and expects a log entry, no text
 * and working plain quads.
 */
#include "engine/render/canvas_2d.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// The horizontal extent of quads [first, first + count).
std::pair<float, float> Span(const Canvas2D& c, size_t first, size_t count) {
  // Four vertices make a quad, so quad n starts at vertex 4n. With a count of 0 the infinities
  // come back unchanged.
  float lo = INFINITY, hi = -INFINITY;
  for (size_t i = first * 4; i < (first + count) * 4; ++i) {
    lo = std::min(lo, c.vertices()[i].position.x);
    hi = std::max(hi, c.vertices()[i].position.x);
  }
  return {lo, hi};
}

TEST(Canvas2D, MeasuresTextByLinesAndScale) {
  Canvas2D c;
  ASSERT_TRUE(c.font().loaded());
  Vec2 one = c.MeasureText("Shield", 40);
  EXPECT_GT(one.x, 40);
  EXPECT_NEAR(one.y, c.LineHeight(40), 1e-4f);
  EXPECT_NEAR(c.MeasureText("Shield", 20).x, one.x / 2, 1.5f) << "half the size, half the width";
  Vec2 two = c.MeasureText("Shield\nRush", 40);
  // Line count alone sets the height, and "Shield" is the wider line, so adding "Rush" doubles y
  // and leaves x as it was.
  EXPECT_NEAR(two.y, 2 * one.y, 1e-3f);
  EXPECT_NEAR(two.x, one.x, 1e-3f) << "the widest line";
  EXPECT_EQ(c.MeasureText("Shield", 0), Vec2(0, 0));
  EXPECT_TRUE(c.vertices().empty()) << "measuring draws nothing";
}

TEST(Canvas2D, AlignsTextInsideItsBox) {
  Canvas2D c;
  const PixelRect box{100, 200, 400, 80};
  struct Case {
    TextAlign align;
    float expectedCentre;
  };
  float width = c.MeasureText("WWW", 32).x;
  // The box spans x 100 to 500. Left-aligned text is centred half its width in from 100,
  // right-aligned text half its width back from 500, and centred text at 300.
  for (Case k : {Case{TextAlign::Left, 100 + width / 2}, Case{TextAlign::Center, 300},
                 Case{TextAlign::Right, 500 - width / 2}}) {
    // Without this the quads of the previous alignment would stay in front, and Span over the
    // first three would measure those again.
    c.Clear();
    c.DrawText("WWW", box, 32, Color(1), k.align, TextVAlign::Middle);
    ASSERT_EQ(c.quadCount(), 3u);
    auto [lo, hi] = Span(c, 0, 3);
    EXPECT_NEAR((lo + hi) / 2, k.expectedCentre, 3) << int(k.align);
  }
  c.Clear();
  c.DrawText("WWW", box, 32, Color(1), TextAlign::Left, TextVAlign::Top);
  float top = -INFINITY;
  for (auto& v : c.vertices()) top = std::max(top, v.position.y);
  EXPECT_LE(top, 280.5f);
  EXPECT_GT(top, 280 - 32) << "the first line hangs from the top of the box";
}

TEST(Canvas2D, AlignsEachLineOfAMultiLineTextByItsOwnWidth) {
  Canvas2D c;
  const PixelRect box{0, 0, 400, 200};
  const float step = c.LineHeight(32);
  // Two spans over three lines, the middle line split between them.
  c.DrawText({{"WWW\nA", Color(1)}, {"B\nWW", Color(1)}}, box, 32, TextAlign::Center,
             TextVAlign::Top);
  // Three, two and two letters; the newlines make no quads.
  ASSERT_EQ(c.quadCount(), 7u);
  const std::pair<size_t, size_t> lines[] = {{0, 3}, {3, 2}, {5, 2}};
  float previousBottom = INFINITY;
  for (auto [first, count] : lines) {
    auto [lo, hi] = Span(c, first, count);
    EXPECT_NEAR((lo + hi) / 2, 200, 3) << "line from quad " << first;
    // These capitals have no descenders, so the lowest vertex of a line lies near its baseline,
    // and the gap between two lines' bottoms should be one line height.
    float bottom = INFINITY;
    for (size_t i = first * 4; i < (first + count) * 4; ++i)
      bottom = std::min(bottom, c.vertices()[i].position.y);
    if (previousBottom != INFINITY) {
      EXPECT_NEAR(previousBottom - bottom, step, 1);
    }
    previousBottom = bottom;
  }
}

TEST(Canvas2D, DecodesUtf8AndColoursEachRun) {
  Canvas2D c;
  const Color white(1), gold(1, 0.8f, 0, 1);
  c.DrawText({{"Gé ", white}, {"金币", gold}}, {0, 0, 300, 50}, 30);
  // Four visible glyphs: G, é, and the two ideographs (DejaVu lacks them, so they show as the
  // missing-glyph box, still one quad each); the space has no quad.
  ASSERT_EQ(c.quadCount(), 4u);
  // Index 4 * n is the first vertex of quad n, so these four lines read one colour per glyph.
  EXPECT_EQ(c.vertices()[0].color, white);
  EXPECT_EQ(c.vertices()[4 * 1].color, white);
  EXPECT_EQ(c.vertices()[4 * 2].color, gold);
  EXPECT_EQ(c.vertices()[4 * 3].color, gold);
  c.Clear();
  // The literal is split because a hex escape takes every hex digit that follows, and b would be
  // read as part of it.
  c.DrawText(
      "a\xff"
      "b",
      {0, 0, 100, 50}, 30, white);  // a stray byte reads as one U+FFFD
  EXPECT_EQ(c.quadCount(), 3u);
}

TEST(Canvas2D, BatchesRunsOfTheSameTexture) {
  Canvas2D c;
  // Batches are told apart by texture pointer alone, so an empty image is enough here.
  auto sprite = std::make_shared<Texture>(ImageData{});
  c.DrawQuad({0, 0, 10, 10}, Color(1, 0, 0, 1));
  c.DrawText("ab", {0, 0, 100, 20}, 16, Color(1));
  c.DrawQuad({0, 0, 10, 10}, Color(1), sprite);
  c.DrawQuad({5, 5, 10, 10}, Color(1), sprite, {0, 0, 0.5f, 1});
  c.DrawQuad({0, 0, 10, 10}, Color(0, 0, 0, 0));  // invisible: not drawn at all
  c.DrawQuad({0, 0, 10, 10}, Color(0, 0, 1, 1));
  ASSERT_EQ(c.batches().size(), 3u);
  EXPECT_EQ(c.batches()[0].texture, nullptr) << "plain quads and text share the glyph atlas";
  EXPECT_EQ(c.batches()[0].quadCount, 3u);
  EXPECT_EQ(c.batches()[1].texture, sprite);
  EXPECT_EQ(c.batches()[1].quadCount, 2u);
  // Three atlas quads and two sprite quads come before it. The last plain quad opens a new batch
  // because the sprite's lies between it and the first atlas batch.
  EXPECT_EQ(c.batches()[2].firstQuad, 5u);
  // Quad 4 is the second sprite; its vertex 2 is the top-right corner, which takes the uv
  // rectangle's maximum.
  EXPECT_EQ(c.vertices()[4 * 4 + 2].uv, Vec2(0.5f, 1)) << "the uv rectangle reaches the quad";
  c.Clear();
  EXPECT_EQ(c.quadCount(), 0u);
  EXPECT_TRUE(c.batches().empty());
}

TEST(Canvas2D, AMissingFontIsLoggedAndDrawsNoText) {
  // Has to exist before the first font() call, which is when the file is opened and the error
  // logged. For the same reason the path is set before that call.
  LogCapture log;
  Canvas2D c;
  c.SetFontFile("/nonexistent/font.ttf");
  EXPECT_FALSE(c.font().loaded());
  EXPECT_TRUE(
      log.Has(LogLevel::Error, "Font: cannot read /nonexistent/font.ttf; text will not show"));
  c.DrawText("hello", {0, 0, 100, 20}, 16, Color(1));
  EXPECT_EQ(c.quadCount(), 0u);
  EXPECT_EQ(c.MeasureText("hello", 16), Vec2(0, 0));
  c.DrawQuad({0, 0, 10, 10}, Color(1));
  EXPECT_EQ(c.quadCount(), 1u) << "plain quads still draw";
}

}  // namespace
}  // namespace engine
