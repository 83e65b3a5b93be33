#pragma once
// Slots of one size carved out of large blocks and reused through a free list. Objects that
// every frame walks by the tens of thousands (transforms) then lie next to each other, in the
// order they were made, instead of among everything else the heap hands out.

#include <cstddef>
#include <vector>

namespace engine {

class SlotPool {
 public:
  SlotPool(size_t slotSize, size_t alignment, size_t slotsPerBlock);
  ~SlotPool();
  SlotPool(const SlotPool&) = delete;
  SlotPool& operator=(const SlotPool&) = delete;

  void* Take();
  void Give(void* slot);

 private:
  struct FreeSlot {
    FreeSlot* next;
  };
  void AddBlock();

  size_t slotSize_;
  size_t alignment_;
  size_t slotsPerBlock_;
  std::vector<void*> blocks_;
  FreeSlot* free_ = nullptr;
  char* fresh_ = nullptr;  // the newest block's slots not handed out yet
  size_t freshLeft_ = 0;
};

}  // namespace engine
