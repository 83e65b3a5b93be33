#pragma once
// PooledDispatcher: Bullet's collision dispatcher with contact pools that grow with the level.
// Bullet keeps contact manifolds and pair algorithms in fixed pools made with the world, and
// once a pool is full every new pair goes to the heap (and back when the pair ends). Here the
// pools start small (a bare start touches little memory) and a full pool gets a sibling twice
// its size, kept for the rest of the world's life: a level that has once needed N pairs plays
// on without allocating, however its pairs come and go.

#include <LinearMath/btPoolAllocator.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace engine {

class PooledDispatcher : public btCollisionDispatcher {
 public:
  // The configuration's own pools are the first of each chain; it outlives the dispatcher.
  explicit PooledDispatcher(btCollisionConfiguration* configuration);
  ~PooledDispatcher() override;

  btPersistentManifold* getNewManifold(const btCollisionObject* a,
                                       const btCollisionObject* b) override;
  void releaseManifold(btPersistentManifold* manifold) override;
  void* allocateCollisionAlgorithm(int size) override;
  void freeCollisionAlgorithm(void* block) override;

  // Room in all the pools of each kind (for tests and benchmarks).
  int manifoldCapacity() const { return manifolds_.Capacity(); }
  int algorithmCapacity() const { return algorithms_.Capacity(); }

 private:
  // Pools of one element size, the first borrowed, the later ones owned.
  class Chain {
   public:
    explicit Chain(btPoolAllocator* first) : first_(first) {}
    btPoolAllocator* WithRoom();            // grows the chain when every pool is full
    btPoolAllocator* Holding(void* block);  // nullptr: not from these pools
    int Capacity() const;

   private:
    btPoolAllocator* first_;
    std::vector<std::unique_ptr<btPoolAllocator>> grown_;
  };

  Chain manifolds_;
  Chain algorithms_;
};

}  // namespace engine
