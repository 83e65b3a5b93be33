/*
 * Checks the atlas on the CPU, with no GL context, by packing rectangles until it grows or fills
 * up. One test writes a marked bitmap at each place and reads the texels back after two growths;
 * the other runs the atlas full and clears it.
 */
#include "engine/render/glyph_atlas.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

uint8_t At(const GlyphAtlas& atlas, glm::ivec2 p) {
  return atlas.texels()[size_t(p.y) * atlas.size() + p.x];
}

TEST(GlyphAtlas, GrowsAsGlyphsArriveAndKeepsEveryPlace) {
  GlyphAtlas atlas;
  ASSERT_EQ(atlas.size(), GlyphAtlas::kInitialSize);
  Vec2 solid = atlas.solidTexel();
  EXPECT_EQ(At(atlas, glm::ivec2(solid)), 255) << "plain quads sample full coverage";
  // 40x30 glyphs, each filled with its own value, until the atlas has grown twice.
  std::vector<glm::ivec2> places;
  while (atlas.size() < GlyphAtlas::kInitialSize * 4) {
    auto at = atlas.Allocate(40, 30);
    ASSERT_TRUE(at);
    // Values run from 1 to 250 and then repeat, so glyph 250 gets 1 again. Zero is left out
    // because it is what an empty texel holds.
    uint8_t value = uint8_t(1 + places.size() % 250);
    std::vector<uint8_t> bitmap(40 * 30, value);
    atlas.Write(*at, 40, 30, bitmap.data());
    places.push_back(*at);
  }
  // Checked only after the last growth, so early places have been through both copies.
  for (size_t i = 0; i < places.size(); ++i) {
    glm::ivec2 p = places[i];
    ASSERT_LE(p.x + 40, atlas.size());
    ASSERT_LE(p.y + 30, atlas.size());
    uint8_t value = uint8_t(1 + i % 250);
    EXPECT_EQ(At(atlas, p), value) << "glyph " << i << " kept its texels through the growth";
    // The far corner of the 40 x 30 area; a later glyph placed over it would have changed the
    // value.
    EXPECT_EQ(At(atlas, p + glm::ivec2(39, 29)), value) << "glyph " << i << " is not overlapped";
  }
  EXPECT_EQ(At(atlas, glm::ivec2(solid)), 255);
}

TEST(GlyphAtlas, IsFullAtItsLargestSizeUntilCleared) {
  GlyphAtlas atlas;
  EXPECT_FALSE(atlas.Allocate(GlyphAtlas::kMaxSize, 10)) << "wider than the largest atlas";
  EXPECT_FALSE(atlas.Allocate(0, 10));
  int placed = 0;
  while (atlas.Allocate(500, 500)) ++placed;
  EXPECT_EQ(atlas.size(), GlyphAtlas::kMaxSize);
  // Sixteen would tile it exactly; shelves begun before a growth keep their narrower end.
  EXPECT_GE(placed, 12) << "the largest atlas is used, not only its first size";
  unsigned before = atlas.version();
  atlas.Clear();
  EXPECT_NE(atlas.version(), before) << "the GPU copy follows the clear";
  EXPECT_EQ(atlas.size(), GlyphAtlas::kMaxSize);
  EXPECT_TRUE(atlas.Allocate(500, 500));
}

}  // namespace
}  // namespace engine
