#include "engine/core/slot_pool.h"

#include <algorithm>
#include <new>

namespace engine {

SlotPool::SlotPool(size_t slotSize, size_t alignment, size_t slotsPerBlock)
    : slotSize_((std::max(slotSize, sizeof(FreeSlot)) + alignment - 1) / alignment * alignment),
      alignment_(alignment),
      slotsPerBlock_(slotsPerBlock) {}

SlotPool::~SlotPool() {
  for (void* block : blocks_) ::operator delete(block, std::align_val_t(alignment_));
}

void SlotPool::AddBlock() {
  void* block = ::operator new(slotSize_* slotsPerBlock_, std::align_val_t(alignment_));
  blocks_.push_back(block);
  fresh_ = static_cast<char*>(block);
  freshLeft_ = slotsPerBlock_;
}

void* SlotPool::Take() {
  if (free_) {
    FreeSlot* slot = free_;
    free_ = slot->next;
    return slot;
  }
  // Fresh slots go out in address order, so that a tree made in one go is laid out in one run.
  if (freshLeft_ == 0) AddBlock();
  void* slot = fresh_;
  fresh_ += slotSize_;
  --freshLeft_;
  return slot;
}

void SlotPool::Give(void* slot) {
  if (!slot) return;
  free_ = new (slot) FreeSlot{free_};
}

}  // namespace engine
