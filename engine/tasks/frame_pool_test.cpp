// The pool of routine memory: blocks come back for their size class, and routines that end
// give their frames back for the next ones.
#include "engine/tasks/frame_pool.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/address_sanitizer.h"
#include "engine/tasks/routine.h"

namespace engine {
namespace {

Routine CountTo(int n, int& counter) {
  for (int i = 0; i < n; ++i) {
    ++counter;
    co_yield Wait::NextFrame();
  }
}

TEST(FramePool, ReleasedBlocksServeTheirSizeClassAgain) {
  void* small = FramePool::Allocate(100);
  void* large = FramePool::Allocate(FramePool::kMaxBlock + 1);  // from the heap
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  FramePool::Release(small, 100);
  FramePool::Release(large, FramePool::kMaxBlock + 1);
  void* again = FramePool::Allocate(120);  // the same class of 128 bytes
  if (!kUnderAddressSanitizer) {
    EXPECT_EQ(again, small);
  }
  FramePool::Release(again, 120);
}

TEST(FramePool, RoutinesThatEndLendTheirMemoryToTheNext) {
  int counter = 0;
  std::set<const void*> seen;
  for (int round = 0; round < 50; ++round) {
    Routine r = CountTo(3, counter);
    while (r.Step()) {
    }
    seen.insert(&r.wait());  // inside the frame
  }
  EXPECT_EQ(counter, 150);
  // Where the frame shares its size class with the routine's handle (clang's smaller frames),
  // the two blocks take turns; either way a few blocks serve every round.
  if (!kUnderAddressSanitizer) {
    EXPECT_LE(seen.size(), 2u);
  }
}

}  // namespace
}  // namespace engine
