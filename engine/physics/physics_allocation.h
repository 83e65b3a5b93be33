#pragma once
// Where the physics library takes its memory from: a program that counts its allocations routes
// the library's (which bypass operator new) through its own functions, once, before any physics.

#include <cstddef>

namespace engine {

// `allocate` must return memory that `release` frees; both are called for every block the
// physics library takes and gives back, from then on.
void RoutePhysicsAllocations(void* (*allocate)(std::size_t), void (*release)(void*));

}  // namespace engine
