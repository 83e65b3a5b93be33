/*
 * Serves memory requests from per-class free lists and falls back to malloc when a list is empty.
 * The header written when a block is made stays in front of it, so Release and UsableSize find the
 * class from the pointer alone, and Take hands out a reused block without writing it again. The
 * free lists, their counts, the heap-call counter and the short-class bits share one mutex;
 * headers are read without it. Take sets a class's bit when it has to call malloc, and TopUp later
 * refills by those bits.
 */
#include "engine/core/size_class_heap.h"

#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Each block starts with its header: the class, or for a block above the largest class its
// size with the top bit set.
constexpr uint64_t kLargeBit = uint64_t{1} << 63;

uint64_t& HeaderOf(const void* block) {
  return *reinterpret_cast<uint64_t*>(static_cast<char*>(const_cast<void*>(block)) -
                                      SizeClassHeap::kHeader);
}

std::size_t ClassBytes(int cls) { return SizeClassHeap::kSmallest << cls; }

}  // namespace

int SizeClassHeap::ClassOf(std::size_t size) {
  if (size > kLargest - kHeader) return -1;  // compared before the header is added: no wrap
  std::size_t need = size + kHeader;
  // With the header, 16 bytes need 32 and stay in class 0, while 17 need 33 and move to class 1
  // (64 bytes).
  int cls = 0;
  while (ClassBytes(cls) < need) ++cls;
  return cls;
}

void* SizeClassHeap::Take(int cls, bool* heapCall) {
  if (heapCall) *heapCall = !free_[cls];
  if (FreeBlock* b = free_[cls]) {
    free_[cls] = b->next;
    --freeCount_[cls];
    return b;
  }
  void* raw = std::malloc(ClassBytes(cls));
  if (!raw) return nullptr;
  ++heapCalls_;
  // Fill leaves these bits alone, so blocks made ahead of need do not cause a later top-up.
  wentShort_ |= uint32_t{1} << cls;
  *static_cast<uint64_t*>(raw) = static_cast<uint64_t>(cls);
  return static_cast<char*>(raw) + kHeader;
}

void* SizeClassHeap::Allocate(std::size_t size, bool* heapCall) {
  int cls = ClassOf(size);
  if (cls < 0) {
    if (heapCall) *heapCall = true;
    // Checked before the header is added, in size_t itself: on a 32-bit target (the page) a
    // size near its top would wrap into a tiny block.
    if (size > SIZE_MAX - kHeader || static_cast<uint64_t>(size) > (kLargeBit - 1) - kHeader)
      return nullptr;
    void* raw = std::malloc(size + kHeader);
    if (!raw) return nullptr;
    // Only the counter needs the lock here; the malloc of a large block runs outside it.
    std::lock_guard lock(mutex_);
    ++heapCalls_;
    *static_cast<uint64_t*>(raw) = kLargeBit | size;
    return static_cast<char*>(raw) + kHeader;
  }
  std::lock_guard lock(mutex_);
  return Take(cls, heapCall);
}

void SizeClassHeap::Release(void* block) {
  if (!block) return;
  uint64_t header = HeaderOf(block);
  if (header & kLargeBit) {
    std::free(static_cast<char*>(block) - kHeader);
    return;
  }
  int cls = static_cast<int>(header);
  std::lock_guard lock(mutex_);
  // The link overwrites the caller's first bytes, not the header, so the class survives while the
  // block is free.
  auto* b = static_cast<FreeBlock*>(block);
  b->next = free_[cls];
  free_[cls] = b;
  ++freeCount_[cls];
}

std::size_t SizeClassHeap::UsableSize(const void* block) {
  uint64_t header = HeaderOf(block);
  if (header & kLargeBit) return static_cast<std::size_t>(header & ~kLargeBit);
  return ClassBytes(static_cast<int>(header)) - kHeader;
}

std::size_t SizeClassHeap::RoundUp(std::size_t size) {
  int cls = ClassOf(size);
  return cls < 0 ? size : ClassBytes(cls) - kHeader;
}

void* SizeClassHeap::Resize(void* block, std::size_t size) {
  if (!block) return Allocate(size);
  std::size_t have = UsableSize(block);
  if (size <= have) return block;  // a shrinking block keeps its room
  // When this fails, the old block is untouched and still the caller's to release.
  void* moved = Allocate(size);
  if (!moved) return nullptr;
  std::memcpy(moved, block, have < size ? have : size);
  Release(block);
  return moved;
}

void SizeClassHeap::Fill(int cls, int count) {
  while (freeCount_[cls] < count) {
    void* raw = std::malloc(ClassBytes(cls));
    // Blocks already added stay on the list, and the caller is not told of the shortfall.
    if (!raw) return;
    ++heapCalls_;
    *static_cast<uint64_t*>(raw) = static_cast<uint64_t>(cls);
    auto* b = reinterpret_cast<FreeBlock*>(static_cast<char*>(raw) + kHeader);
    b->next = free_[cls];
    free_[cls] = b;
    ++freeCount_[cls];
  }
}

void SizeClassHeap::Reserve(std::size_t upTo, int count) {
  int last = ClassOf(upTo);
  // A size above the largest class selects all the classes.
  if (last < 0) last = kClasses - 1;
  std::lock_guard lock(mutex_);
  for (int cls = 0; cls <= last; ++cls) Fill(cls, count);
}

void SizeClassHeap::TopUp(std::size_t upTo, int spare) {
  int last = ClassOf(upTo);
  if (last < 0) last = kClasses - 1;
  std::lock_guard lock(mutex_);
  if (!wentShort_) return;
  for (int cls = 0; cls <= last; ++cls)
    if (wentShort_ & (uint32_t{1} << cls)) Fill(cls, spare);
  wentShort_ = 0;
}

void SizeClassHeap::Trim() {
  std::lock_guard lock(mutex_);
  for (int cls = 0; cls < kClasses; ++cls) {
    while (FreeBlock* b = free_[cls]) {
      // The link lies inside the block, so it is read before the block is freed.
      free_[cls] = b->next;
      std::free(reinterpret_cast<char*>(b) - kHeader);
    }
    freeCount_[cls] = 0;
  }
}

uint64_t SizeClassHeap::heapCalls() const {
  std::lock_guard lock(mutex_);
  return heapCalls_;
}

}  // namespace engine
