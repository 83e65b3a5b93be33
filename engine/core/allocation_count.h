#pragma once
// The program's heap allocation count. Programs that link the counting allocator
// (engine_counting_allocator: the game, the frame benchmark) count every operator new and every
// allocation of the physics library; in others the count stays 0 and AllocationsCounted() is
// false. One counter for the whole process: operator new is global.

#include <atomic>
#include <cstdint>

namespace engine {

namespace allocation_detail {
extern std::atomic<uint64_t> count;
extern bool counting;
}  // namespace allocation_detail

// Allocations since the program began.
inline uint64_t AllocationCount() {
  return allocation_detail::count.load(std::memory_order_relaxed);
}
// True when the counting allocator is linked in.
inline bool AllocationsCounted() { return allocation_detail::counting; }
// One more allocation; the counting allocator calls it.
inline void CountAllocation() { allocation_detail::count.fetch_add(1, std::memory_order_relaxed); }

// What the program's own heaps do at the end of every frame (the counting allocator's heap of
// the physics library tops up the free lists that a frame emptied). Set once, before the first
// World; the engine's runtime runs it.
void SetHeapUpkeep(void (*upkeep)());
void RunHeapUpkeep();

}  // namespace engine
