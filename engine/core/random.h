#pragma once
// The engine's uniform random generator; seedable so that runs can be repeated, with the same
// numbers on every platform for the same seed.

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed5eedULL) : gen_(seed) {}
  void Seed(uint64_t seed) { gen_.seed(seed); }

  // Uniform in [0, 1).
  float Value();
  // Uniform float in [min, max].
  float Range(float min, float max);
  // Uniform integer in [min, max); min when the range is empty.
  int Range(int min, int max);

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
