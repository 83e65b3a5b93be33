#pragma once
// Counts the program's heap allocations: linking alloc_counter.cpp replaces the global
// operator new and routes the physics library's allocations through a counted function; every
// call through either adds one.

#include <cstdint>

namespace bench {

// Allocations made through operator new or by the physics library since the program began.
uint64_t AllocationCount();

}  // namespace bench
