#pragma once
// FramePool: recycled memory for routines. A routine's coroutine frame and its shared handle
// are made for every routine started, many a frame in a fight (volleys, effects, delays); their
// memory is kept on per-size free lists of the thread and handed out again, so that routines
// allocate nothing once the game has run its first fights. Blocks above kMaxBlock come from the
// heap as usual. Builds with AddressSanitizer use the heap throughout, so that it still sees a
// frame used after its end.

#include <cstddef>

namespace engine {

class FramePool {
 public:
  static constexpr size_t kGrain = 64;
  static constexpr size_t kMaxBlock = 4096;

  static void* Allocate(size_t size);
  static void Release(void* block, size_t size) noexcept;
};

// An allocator for std::allocate_shared that takes its memory from the FramePool.
template <typename T>
struct FramePoolAllocator {
  using value_type = T;
  FramePoolAllocator() = default;
  template <typename U>
  FramePoolAllocator(const FramePoolAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(FramePool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { FramePool::Release(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const FramePoolAllocator<U>&) const {
    return true;
  }
};

}  // namespace engine
