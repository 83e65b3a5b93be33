#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/physics/bullet_tuned_world.h"

namespace engine {
namespace {

// Parking skips Bullet's search for overlaps while no point is taken twice, and the broadphase
// tree stays shallow only while parks taken one after another stand apart.
TEST(BulletSpaceTest, ParkingTakesEveryGridPointOnceAndNeverNextToTheLastOne) {
  constexpr unsigned kPoints = 256 * 256;
  std::vector<bool> taken(kPoints, false);
  for (unsigned n = 0; n < kPoints; ++n) {
    unsigned p = TunedWorld::ParkingPoint(n);
    ASSERT_LT(p, kPoints) << "park " << n;
    ASSERT_FALSE(taken[p]) << "park " << n << " takes point " << p << " a second time";
    taken[p] = true;
    if (n == 0) continue;
    unsigned q = TunedWorld::ParkingPoint(n - 1);
    int apart = std::max(std::abs(static_cast<int>(p % 256) - static_cast<int>(q % 256)),
                         std::abs(static_cast<int>(p / 256) - static_cast<int>(q / 256)));
    ASSERT_GT(apart, 1) << "parks " << n - 1 << " and " << n << " stand side by side";
  }
}

}  // namespace
}  // namespace engine
