#pragma once
// Counts the program's heap allocations: linking alloc_counter.cpp replaces the global
// operator new, and every call through it adds one.

#include <cstdint>

namespace bench {

// Allocations made through operator new since the program began.
uint64_t AllocationCount();

}  // namespace bench
