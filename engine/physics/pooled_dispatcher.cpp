#include "engine/physics/pooled_dispatcher.h"

namespace engine {

PooledDispatcher::PooledDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration),
      manifolds_(configuration->getPersistentManifoldPool()),
      algorithms_(configuration->getCollisionAlgorithmPool()) {}

PooledDispatcher::~PooledDispatcher() = default;

btPoolAllocator* PooledDispatcher::Chain::WithRoom() {
  if (first_->getFreeCount() > 0) return first_;
  for (auto& pool : grown_)
    if (pool->getFreeCount() > 0) return pool.get();
  int size = grown_.empty() ? first_->getMaxCount() : grown_.back()->getMaxCount();
  grown_.push_back(std::make_unique<btPoolAllocator>(first_->getElementSize(), size * 2));
  return grown_.back().get();
}

btPoolAllocator* PooledDispatcher::Chain::Holding(void* block) {
  if (first_->validPtr(block)) return first_;
  for (auto& pool : grown_)
    if (pool->validPtr(block)) return pool.get();
  return nullptr;
}

int PooledDispatcher::Chain::Capacity() const {
  int total = first_->getMaxCount();
  for (const auto& pool : grown_) total += pool->getMaxCount();
  return total;
}

// Bullet's dispatcher takes its blocks from the pool it points at; pointed at a pool with room,
// it never falls back to the heap. It is left pointing at the first pool.
btPersistentManifold* PooledDispatcher::getNewManifold(const btCollisionObject* a,
                                                       const btCollisionObject* b) {
  btPoolAllocator* first = m_persistentManifoldPoolAllocator;
  m_persistentManifoldPoolAllocator = manifolds_.WithRoom();
  btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(a, b);
  m_persistentManifoldPoolAllocator = first;
  return manifold;
}

void PooledDispatcher::releaseManifold(btPersistentManifold* manifold) {
  btPoolAllocator* first = m_persistentManifoldPoolAllocator;
  if (btPoolAllocator* home = manifolds_.Holding(manifold))
    m_persistentManifoldPoolAllocator = home;
  btCollisionDispatcher::releaseManifold(manifold);
  m_persistentManifoldPoolAllocator = first;
}

void* PooledDispatcher::allocateCollisionAlgorithm(int size) {
  btPoolAllocator* pool = algorithms_.WithRoom();
  // Every algorithm Bullet makes fits the pool's element (the configuration sizes it so).
  if (size <= pool->getElementSize()) return pool->allocate(size);
  return btCollisionDispatcher::allocateCollisionAlgorithm(size);
}

void PooledDispatcher::freeCollisionAlgorithm(void* block) {
  if (btPoolAllocator* home = algorithms_.Holding(block))
    home->freeMemory(block);
  else
    btCollisionDispatcher::freeCollisionAlgorithm(block);
}

}  // namespace engine
