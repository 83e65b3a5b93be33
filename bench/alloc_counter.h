#pragma once
// The benchmarks read the program's one allocation count: a program that counts links the
// engine's counting allocator (engine_counting_allocator, engine/runtime/counting_allocator.cpp).

#include <cstdint>

#include "engine/core/allocation_count.h"

namespace bench {

// Allocations made through operator new or by the physics library since the program began.
inline uint64_t AllocationCount() { return engine::AllocationCount(); }

}  // namespace bench
