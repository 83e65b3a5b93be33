// Contact pools beyond their first size: they grow, every block goes back to its own pool, and a
// level that has once needed N pairs makes and ends N pairs again without a heap allocation.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/allocation_count.h"
#include "engine/physics/bullet_tuned_world.h"

namespace engine {
namespace {

struct SmallPools {
  SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 2;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 2;
    config = std::make_unique<btDefaultCollisionConfiguration>(info);
    dispatcher = std::make_unique<PooledDispatcher>(config.get());
    for (auto& o : objects) o.setCollisionShape(&sphere);
    manifolds.reserve(64);
    blocks.reserve(64);
  }
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<PooledDispatcher> dispatcher;
  btSphereShape sphere{1};
  btCollisionObject objects[2];
  std::vector<btPersistentManifold*> manifolds;  // reserved: the test's own lists do not count
  std::vector<void*> blocks;
};

// Makes `n` manifolds and `n` algorithm blocks, then ends them in the order given.
void MakeAndEnd(SmallPools& p, int n, bool lastFirst) {
  auto& manifolds = p.manifolds;
  auto& blocks = p.blocks;
  manifolds.clear();
  blocks.clear();
  for (int i = 0; i < n; ++i) {
    manifolds.push_back(p.dispatcher->getNewManifold(&p.objects[0], &p.objects[1]));
    blocks.push_back(p.dispatcher->allocateCollisionAlgorithm(
        p.config->getCollisionAlgorithmPool()->getElementSize()));
    ASSERT_NE(manifolds.back(), nullptr);
    ASSERT_NE(blocks.back(), nullptr);
  }
  EXPECT_EQ(p.dispatcher->getNumManifolds(), n);
  for (int i = 0; i < n; ++i) {
    int at = lastFirst ? n - 1 - i : i;
    p.dispatcher->releaseManifold(manifolds[at]);
    p.dispatcher->freeCollisionAlgorithm(blocks[at]);
  }
  EXPECT_EQ(p.dispatcher->getNumManifolds(), 0);
}

TEST(PooledDispatcher, PoolsGrowToWhatIsNeededAndAreReusedWithoutTheHeap) {
  ASSERT_TRUE(AllocationsCounted());  // this test program links the counting allocator
  for (bool lastFirst : {false, true}) {
    SmallPools pools;
    MakeAndEnd(pools, 13, lastFirst);
    int manifolds = pools.dispatcher->manifoldCapacity();
    int algorithms = pools.dispatcher->algorithmCapacity();
    EXPECT_GE(manifolds, 13);
    EXPECT_LT(manifolds, 2 * 13 + 2) << "grown by doubling, not by the count asked";
    EXPECT_GE(algorithms, 13);

    uint64_t before = AllocationCount();
    for (int round = 0; round < 3; ++round) MakeAndEnd(pools, 13, !lastFirst);
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_EQ(pools.dispatcher->manifoldCapacity(), manifolds);
    EXPECT_EQ(pools.dispatcher->algorithmCapacity(), algorithms);
    EXPECT_EQ(pools.config->getPersistentManifoldPool()->getFreeCount(), 2);
  }
}

}  // namespace
}  // namespace engine
