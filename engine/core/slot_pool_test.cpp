// The pool transforms come from: aligned slots, handed out in address order, reused once given back.
#include "engine/core/slot_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace engine {
namespace {

TEST(SlotPool, SlotsAreAlignedApartInOrderAndReused) {
  SlotPool pool(200, 64, 4);  // a slot of 200 bytes takes 256; four to a block
  std::vector<char*> slots;
  for (int i = 0; i < 10; ++i) slots.push_back(static_cast<char*>(pool.Take()));
  for (size_t i = 0; i < slots.size(); ++i) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(slots[i]) % 64, 0u) << i;
    if (i % 4 != 0) {
      EXPECT_EQ(slots[i] - slots[i - 1], 256) << i;  // within a block, in order
    }
  }
  EXPECT_EQ(std::set<char*>(slots.begin(), slots.end()).size(), slots.size());
  // Given back, a slot is the next one out, before any fresh one.
  pool.Give(slots[5]);
  pool.Give(slots[2]);
  EXPECT_EQ(pool.Take(), slots[2]);
  EXPECT_EQ(pool.Take(), slots[5]);
  char* fresh = static_cast<char*>(pool.Take());
  EXPECT_EQ(fresh, slots[9] + 256);
  for (char* s : slots) pool.Give(s);
  pool.Give(fresh);
  pool.Give(nullptr);  // nothing to give back
}

}  // namespace
}  // namespace engine
