// The random generator draws the same numbers on every platform: what GCC's library draws for
// the same generator (where the test is built with it), and the same first draws everywhere.

#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>

namespace engine {
namespace {

#ifdef __GLIBCXX__
TEST(Random, DrawsWhatGccsLibraryDraws) {
  struct Span {
    int min, max;  // [min, max)
  };
  // Sizes of one, of powers of two, odd ones, and ones near 2^31 and 2^32 where many draws are
  // made again.
  const Span spans[] = {{0, 1},
                        {0, 2},
                        {-5, 5},
                        {3, 10},
                        {0, 1 << 20},
                        {-1000, 999999},
                        {INT_MIN, INT_MAX},
                        {INT_MIN / 2 - 7, INT_MAX / 2 + 9}};
  for (uint64_t seed : {0ULL, 1ULL, 0x5eed5eedULL, 0xffffffffffffffffULL}) {
    Random ours(seed);
    std::mt19937_64 theirs(seed);
    for (int i = 0; i < 2000; ++i) {
      float v = ours.Value();
      float w = std::uniform_real_distribution<float>(0.0f, 1.0f)(theirs);
      ASSERT_EQ(std::memcmp(&v, &w, sizeof v), 0) << "seed " << seed << ", draw " << i;
      const Span& s = spans[i % std::size(spans)];
      int a = ours.Range(s.min, s.max);
      int b = std::uniform_int_distribution<int>(s.min, s.max - 1)(theirs);
      ASSERT_EQ(a, b) << "seed " << seed << ", draw " << i << " in [" << s.min << ", " << s.max
                      << ")";
    }
  }
}
#endif

TEST(Random, TheSameFirstDrawsEverywhere) {
  Random r(42);
  uint32_t bits[3];
  for (uint32_t& b : bits) {
    float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    std::memcpy(&b, &v, sizeof b);
  }
  EXPECT_EQ(bits[0], 0x3f4151dfu);
  EXPECT_EQ(bits[1], 0x3f239790u);
  EXPECT_EQ(bits[2], 0x3f408c96u);
  EXPECT_EQ(r.Range(0, 10), 1);
  EXPECT_EQ(r.Range(-1000, 1000), 806);
  EXPECT_EQ(r.Range(INT_MIN, INT_MAX), -1743463326);
  EXPECT_EQ(r.Range(7, 7), 7);  // an empty range gives its start
  EXPECT_EQ(r.Range(7, 3), 7);
}

}  // namespace
}  // namespace engine
