#pragma once
// SizeClassHeap: the heap of a library that takes its memory through functions of ours (the
// physics library, SQLite). Blocks come in power-of-two classes from 32 bytes to 1 MiB; a block
// given back goes onto its class's free list and is handed out again, never back to the C
// library. Once a program has held as many blocks of a class at once as it ever will, taking
// and giving back memory is no heap call at all: a library whose arrays grow to the largest
// crowd seen, or that allocates per statement, allocates in the first frames only. Blocks above
// the largest class go to the C library every time.
//
// Reserve puts blocks on the free lists ahead of need (at startup), for the sizes a first fight
// reaches only later. Thread-safe: one mutex per heap, held for a list operation. The heap has
// no destructor, so a static one serves the libraries' own static teardown.

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace engine {

class SizeClassHeap {
 public:
  static constexpr std::size_t kSmallest = 32;
  static constexpr std::size_t kLargest = std::size_t{1} << 20;
  static constexpr int kClasses = 16;  // 32 B << 15 = 1 MiB
  // Bytes before each block the caller gets: the class (or the size of a large block). Keeps
  // the caller's block aligned as the C library's malloc aligns.
  static constexpr std::size_t kHeader = 16;

  constexpr SizeClassHeap() = default;

  // A block of at least `size` bytes; null when the C library has no memory left.
  // `heapCall`, when given, is set to whether the block had to come from the C library.
  void* Allocate(std::size_t size, bool* heapCall = nullptr);
  // Gives back a block of this heap; null is ignored.
  void Release(void* block);
  // realloc's contract: the block kept when it has room, else a new one with the old bytes.
  void* Resize(void* block, std::size_t size);
  // The bytes the caller may use in `block` (at least what it asked for).
  static std::size_t UsableSize(const void* block);
  // The usable size a request of `size` bytes gets.
  static std::size_t RoundUp(std::size_t size);
  // Puts blocks on the free lists until each class from the smallest up to the one of
  // `upTo` bytes holds at least `count` free blocks.
  void Reserve(std::size_t upTo, int count);

  // For each class up to the one of `upTo` bytes that had to go to the C library since the
  // last top-up, puts blocks on its free list until it holds `spare`. Called at a frame's end,
  // it leaves room after the frames that load a level (which fill the lists exactly), for the
  // arrays that grow in the fight that follows.
  void TopUp(std::size_t upTo, int spare);

  // Gives every free block back to the C library (a heap that ends before the program does:
  // tests); blocks still held stay the holder's, to be released to this heap.
  void Trim();

  // Blocks taken from the C library so far (each a heap call), for tests and reports.
  uint64_t heapCalls() const;

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  static int ClassOf(std::size_t size);  // -1 above the largest class
  void* Take(int cls, bool* heapCall);   // with the mutex held
  void Fill(int cls, int count);         // with the mutex held

  mutable std::mutex mutex_;
  FreeBlock* free_[kClasses] = {};
  int freeCount_[kClasses] = {};
  uint64_t heapCalls_ = 0;
  uint32_t wentShort_ = 0;  // a bit per class that went to the C library since the last top-up
};

}  // namespace engine
