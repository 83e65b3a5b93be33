#include "engine/render/shadow_frustum.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

bool InsideClip(const Mat4& m, const Vec3& p) {
  Vec4 c = m * Vec4(p, 1);
  Vec3 n = Vec3(c) / c.w;
  return std::abs(n.x) <= 1 && std::abs(n.y) <= 1 && std::abs(n.z) <= 1;
}

std::vector<Vec3> Corners(const Bounds& b) {
  std::vector<Vec3> out;
  for (int i = 0; i < 8; ++i)
    out.push_back(
        {(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z});
  return out;
}

TEST(ShadowFrustum, CoversEveryCasterAndTheDepthOfEverythingDrawn) {
  std::vector<Bounds> casters = {{{-6, 0, -14}, {-5, 1.2f, 14}}, {{2, 0, 3}, {3, 1, 4}}};
  Bounds ground{{-15, 0, -26}, {15, 0, 26}};
  for (Vec3 light : {Vec3(0.3f, -0.8f, -0.5f), Vec3(0, -1, 0), Vec3(-1, -0.2f, 0.4f)}) {
    ShadowFrustum f = ShadowFrustum::Fit(light, casters, {casters[0], casters[1], ground}, 2048);
    ASSERT_TRUE(f.valid);
    for (const Bounds& b : casters)
      for (Vec3 p : Corners(b)) EXPECT_TRUE(InsideClip(f.viewProjection, p)) << p.x << p.y << p.z;
    // Ground outside the casters' cover may fall outside across the light, never in depth.
    for (Vec3 p : Corners(ground)) {
      Vec4 c = f.viewProjection * Vec4(p, 1);
      EXPECT_LE(std::abs(c.z / c.w), 1);
    }
  }
}

TEST(ShadowFrustum, NoCastersNoShadowMap) {
  EXPECT_FALSE(ShadowFrustum::Fit({0, -1, 0}, {}, {Bounds{{-1, 0, -1}, {1, 0, 1}}}, 1024).valid);
}

TEST(ShadowFrustum, SmallMovesKeepTheMapOnWholeTexels) {
  // A caster that moves by less than the rounding keeps the same extent; the origin moves in
  // whole texels, so a still wall's shadow does not shimmer.
  auto fit = [](float x) {
    return ShadowFrustum::Fit({0, -1, 0}, {Bounds{{x, 0, 0}, {x + 10.2f, 1, 10.2f}}}, {}, 1024);
  };
  Mat4 a = fit(0).viewProjection, b = fit(0.013f).viewProjection;
  EXPECT_FLOAT_EQ(a[0][0], b[0][0]) << "same extent";
  float texels = (b[3][0] - a[3][0]) / a[0][0] * 1024 / 2;
  EXPECT_NEAR(texels, std::round(texels), 1e-2f);
}

}  // namespace
}  // namespace engine
