#include "engine/tasks/frame_pool.h"

#include <array>
#include <new>

#include "engine/core/address_sanitizer.h"

namespace engine {
namespace {

// Under the address sanitizer (GCC's or clang's) every frame comes from the heap, so that it
// sees misuse.
constexpr bool kPooled = !kUnderAddressSanitizer;

// One free list per size class; a free block holds the link to the next.
struct FreeLists {
  struct Block {
    Block* next;
  };
  std::array<Block*, FramePool::kMaxBlock / FramePool::kGrain> heads{};
  ~FreeLists() {
    for (Block*& head : heads)
      while (head) {
        Block* next = head->next;
        ::operator delete(head);
        head = next;
      }
  }
};

thread_local FreeLists lists;

// Sizes 1 to 64 give class 0, 100 gives 1 and 4096 gives 63, the last list.
size_t ClassOf(size_t size) { return (size + FramePool::kGrain - 1) / FramePool::kGrain - 1; }

}  // namespace

void* FramePool::Allocate(size_t size) {
  if (!kPooled || size == 0 || size > kMaxBlock) return ::operator new(size);
  size_t c = ClassOf(size);
  if (FreeLists::Block* block = lists.heads[c]) {
    lists.heads[c] = block->next;
    return block;
  }
  // Allocates the full class size, 128 bytes for a request of 100, so the block can later serve
  // any size in its class.
  return ::operator new((c + 1) * kGrain);
}

void FramePool::Release(void* block, size_t size) noexcept {
  if (!block) return;
  if (!kPooled || size == 0 || size > kMaxBlock) {
    ::operator delete(block);
    return;
  }
  size_t c = ClassOf(size);
  auto* b = static_cast<FreeLists::Block*>(block);
  b->next = lists.heads[c];
  lists.heads[c] = b;
}

}  // namespace engine
