// The built matrix of a placement: the same bits as the product of its three matrices.

#include "engine/core/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <random>

namespace engine {
namespace {

// The reference result, multiplied out in full with no shortcut.
Mat4 Product(const Vec3& p, const Quat& q, const Vec3& s) {
  return glm::translate(Mat4(1), p) * glm::mat4_cast(q) * glm::scale(Mat4(1), s);
}

// Compares bit patterns because float equality is wrong here in both directions: it takes -0 and
// +0 as equal, and a NaN as different from itself.
void ExpectSameBits(const Vec3& p, const Quat& q, const Vec3& s) {
  Mat4 built = TranslateRotateScale(p, q, s);
  Mat4 product = Product(p, q, s);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      uint32_t a, b;
      std::memcpy(&a, &built[j][i], 4);
      std::memcpy(&b, &product[j][i], 4);
      EXPECT_EQ(a, b) << "entry [" << j << "][" << i << "] of p (" << p.x << ", " << p.y << ", "
                      << p.z << "), q (" << q.w << ", " << q.x << ", " << q.y << ", " << q.z
                      << "), s (" << s.x << ", " << s.y << ", " << s.z << ")";
    }
}

TEST(TranslateRotateScaleTest, TheSameBitsAsTheProductSignedZerosAndNonFiniteIncluded) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float tiny = std::numeric_limits<float>::denorm_min();
  const Quat turned = glm::normalize(Quat(0.8f, 0.3f, -0.4f, 0.33f));
  struct Case {
    Vec3 p;
    Quat q;
    Vec3 s;
  };
  const Case cases[] = {
      {{0, 0, 0}, Quat(1, 0, 0, 0), {1, 1, 1}},           // identity: zeros everywhere
      {{-0.0f, 2, -0.0f}, turned, {1, 1, 1}},             // negative zeros in the move
      {{1, -2, 3}, turned, {-1, 2, -0.5f}},               // mirrored
      {{1, -2, 3}, turned, {0, 1, -0.0f}},                // flattened
      {{1, 2, 3}, QuatFromEuler({0, 90, 0}), {1, 1, 1}},  // a turn with exact zeros
      {{1, 2, 3}, Quat(-1, 0, 0, 0), {-2, -2, -2}},       // the other identity, all mirrored
      {{1, 2, 3}, turned, {1e-30f, 1e-30f, 1e-30f}},      // terms that vanish
      // Terms that vanish in a row whose signs are all negative, with a negative move: -0 there.
      {{-1, -1, -1}, QuatFromEuler({30, 135, 10}), {tiny, tiny, tiny}},
      {{inf, 0, 0}, turned, {1, 1, 1}},
      {{0, nan, 0}, turned, {1, 1, 1}},
      {{0, 0, 0}, turned, {inf, 1, 1}},
      {{0, 0, 0}, turned, {1, -1e38f, 1e38f}},  // terms that overflow
  };
  for (const Case& c : cases) ExpectSameBits(c.p, c.q, c.s);

  std::mt19937 random(17);
  std::uniform_real_distribution<float> any(-3, 3);
  for (int n = 0; n < 2000; ++n) {
    Quat q = glm::normalize(Quat(any(random), any(random), any(random), any(random)));
    ExpectSameBits({any(random), any(random), any(random)}, q,
                   {any(random), any(random), any(random)});
  }
  // Turns by quarters, whose matrices hold exact zeros of either sign, with moves and scales
  // that are zeros of either sign or numbers: every zero of the result is summed from zeros.
  const float parts[] = {0.0f, -0.0f, 1.5f, -2.0f};
  std::uniform_int_distribution<int> quarter(-2, 2), part(0, 3);
  for (int n = 0; n < 3000; ++n) {
    Quat q = QuatFromEuler(Vec3(quarter(random), quarter(random), quarter(random)) * 90.0f);
    if (part(random) == 0) q = -q;
    ExpectSameBits({parts[part(random)], parts[part(random)], parts[part(random)]}, q,
                   {parts[part(random)], parts[part(random)], parts[part(random)]});
  }
  // Turns about one axis by any angle (most bones of a figure), written with zeros of either sign
  // in the other two axes, with moves and scales of every sign and tiny scales whose terms vanish.
  const float scales[] = {1.0f, -1.0f, 0.0f, -0.0f, 2.5f, 1e-30f, -1e-30f};
  std::uniform_int_distribution<int> axis(0, 2), zeroSign(0, 1), scale(0, 6);
  std::uniform_real_distribution<float> angle(-3.2f, 3.2f);
  for (int n = 0; n < 6000; ++n) {
    float half = angle(random) / 2;
    Quat q(std::cos(half), 0, 0, 0);
    for (int k = 0; k < 3; ++k) q[k] = zeroSign(random) ? -0.0f : 0.0f;
    q[axis(random)] = std::sin(half);
    if (part(random) == 0) q = -q;
    Vec3 p, s;
    for (int k = 0; k < 3; ++k) {
      p[k] = part(random) == 3 ? any(random) : parts[part(random)];
      s[k] = scales[scale(random)];
    }
    ExpectSameBits(p, q, s);
  }
}

}  // namespace
}  // namespace engine
