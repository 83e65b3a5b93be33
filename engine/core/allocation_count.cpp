#include "engine/core/allocation_count.h"

namespace engine::allocation_detail {

// Zero-initialised before any constructor runs, so allocations made before main count too.
constinit std::atomic<uint64_t> count{0};
constinit bool counting = false;

}  // namespace engine::allocation_detail

namespace engine {
namespace {
using Upkeep = void (*)();
constinit Upkeep heapUpkeep = nullptr;
}  // namespace

void SetHeapUpkeep(void (*upkeep)()) { heapUpkeep = upkeep; }

void RunHeapUpkeep() {
  if (heapUpkeep) heapUpkeep();
}

}  // namespace engine
