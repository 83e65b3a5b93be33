#include "engine/core/random.h"

namespace engine {

// The draws are made here rather than by <random>'s distributions, whose algorithms each C++
// library chooses for itself: the engine's numbers must be the same on every platform. Both give
// what GCC's library gives for this generator, so runs recorded on the desktop keep their values.

float Random::Value() {
  // The draw as a fraction of 2^64, rounded to a float; the few draws that round up to 1 give
  // the float just below it.
  float v = static_cast<float>(gen_()) * 0x1p-64f;
  return v < 1.0f ? v : 0x1.fffffep-1f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The range's size times the draw, in 128 bits: the high half is the pick. Low halves below
  // 2^64 mod size would favour some picks; those draws are made again (Lemire's method).
  const uint64_t size = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  unsigned __int128 product = static_cast<unsigned __int128>(gen_()) * size;
  auto low = static_cast<uint64_t>(product);
  if (low < size) {
    const uint64_t threshold = (0 - size) % size;
    while (low < threshold) {
      product = static_cast<unsigned __int128>(gen_()) * size;
      low = static_cast<uint64_t>(product);
    }
  }
  return static_cast<int>(min + static_cast<int64_t>(product >> 64));
}

}  // namespace engine
