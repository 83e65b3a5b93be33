#include "engine/core/size_class_heap.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// As the C library's malloc aligns: 16 bytes on a 64-bit desktop, 8 in the page.
bool Aligned(const void* p) {
  return reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t) == 0;
}

// A heap of a test, whose free blocks go back to the C library at the test's end.
struct TestHeap : SizeClassHeap {
  ~TestHeap() { Trim(); }
};

// Blocks given back are handed out again: after the first round of a pattern of sizes, the
// same round takes nothing from the C library, whatever sizes it mixes.
TEST(SizeClassHeap, ABlockGivenBackServesTheNextRequestOfItsClass) {
  TestHeap heap;
  const std::vector<size_t> sizes = {1,    16,   17,    100,
                                     1000, 4096, 70000, SizeClassHeap::kLargest / 2};
  auto round = [&] {
    std::vector<void*> held;
    for (size_t size : sizes) {
      void* p = heap.Allocate(size);
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(Aligned(p)) << size;
      EXPECT_GE(SizeClassHeap::UsableSize(p), size);
      EXPECT_EQ(SizeClassHeap::UsableSize(p), SizeClassHeap::RoundUp(size));
      std::memset(p, 0xab, size);  // the whole block is the caller's
      held.push_back(p);
    }
    for (void* p : held) heap.Release(p);
  };
  round();
  const uint64_t warm = heap.heapCalls();
  EXPECT_EQ(warm, sizes.size());
  for (int i = 0; i < 5; ++i) round();
  EXPECT_EQ(heap.heapCalls(), warm);
  heap.Release(nullptr);
}

TEST(SizeClassHeap, BlocksAboveTheLargestClassGoToTheCLibraryEachTime) {
  TestHeap heap;
  const size_t big = SizeClassHeap::kLargest + 1;
  for (int i = 0; i < 3; ++i) {
    bool heapCall = false;
    void* p = heap.Allocate(big, &heapCall);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(heapCall);
    EXPECT_TRUE(Aligned(p));
    EXPECT_EQ(SizeClassHeap::UsableSize(p), big);
    std::memset(p, 1, big);
    heap.Release(p);
  }
  EXPECT_EQ(heap.heapCalls(), 3u);
  EXPECT_EQ(heap.Allocate(SIZE_MAX - 8), nullptr);
}

TEST(SizeClassHeap, ResizeKeepsTheBytesAndTheBlockWhileItHasRoom) {
  TestHeap heap;
  auto* p = static_cast<unsigned char*>(heap.Resize(nullptr, 40));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 40; ++i) p[i] = static_cast<unsigned char>(i);
  // Within the block's room (and shrinking) the block stays where it is.
  EXPECT_EQ(heap.Resize(p, SizeClassHeap::UsableSize(p)), p);
  EXPECT_EQ(heap.Resize(p, 8), p);
  // Past it the bytes move to a larger block (then past the largest class, to a large one).
  for (size_t size : {size_t{3000}, SizeClassHeap::kLargest * 2, size_t{50}}) {
    auto* q = static_cast<unsigned char*>(heap.Resize(p, size));
    ASSERT_NE(q, nullptr);
    for (int i = 0; i < 8; ++i) ASSERT_EQ(q[i], i) << size;
    EXPECT_GE(SizeClassHeap::UsableSize(q), size);
    p = q;
  }
  heap.Release(p);
}

TEST(SizeClassHeap, AReserveServesLaterRequestsWithoutHeapCalls) {
  TestHeap heap;
  heap.Reserve(64 * 1024, 2);
  const uint64_t reserved = heap.heapCalls();
  EXPECT_GT(reserved, 0u);
  std::vector<void*> held;
  bool heapCall = true;
  for (size_t size : {size_t{10}, size_t{10}, size_t{500}, size_t{60000}, size_t{60000}}) {
    held.push_back(heap.Allocate(size, &heapCall));
    EXPECT_FALSE(heapCall) << size;
  }
  EXPECT_EQ(heap.heapCalls(), reserved);
  // A third block of a class that had two comes from the C library.
  held.push_back(heap.Allocate(10, &heapCall));
  EXPECT_TRUE(heapCall);
  for (void* p : held) heap.Release(p);
  // Reserving again tops the lists up only where they are short.
  const uint64_t before = heap.heapCalls();
  heap.Reserve(64 * 1024, 2);
  EXPECT_EQ(heap.heapCalls(), before);
}

// A top-up refills only the classes that went to the C library since the last one: a level's
// load empties a list, the frame's end fills it again, and the next growth finds room.
TEST(SizeClassHeap, ATopUpRefillsTheClassesThatWentShort) {
  TestHeap heap;
  std::vector<void*> load;
  for (int i = 0; i < 5; ++i) load.push_back(heap.Allocate(700));
  const uint64_t loaded = heap.heapCalls();
  heap.TopUp(64 * 1024, 3);
  EXPECT_EQ(heap.heapCalls(), loaded + 3);  // three spare blocks of that class, no other class
  bool heapCall = true;
  for (int i = 0; i < 3; ++i) {
    load.push_back(heap.Allocate(600, &heapCall));
    EXPECT_FALSE(heapCall);
  }
  heap.TopUp(64 * 1024, 3);  // nothing went short since: nothing to do
  EXPECT_EQ(heap.heapCalls(), loaded + 3);
  for (void* p : load) heap.Release(p);
}

}  // namespace
}  // namespace engine
