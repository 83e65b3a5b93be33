// The counting allocator: replaces the global operator new and routes the physics library's
// allocations through a counted function; every call through either adds one to the program's
// allocation count (engine/core/allocation_count.h). Linked into a program as an object library,
// engine_counting_allocator, never as part of a static library, where the linker could leave it
// out. The cost is one relaxed atomic increment per allocation.

#include <cstdlib>
#include <new>

#include "engine/core/allocation_count.h"
#include "engine/core/size_class_heap.h"
#include "engine/physics/physics_allocation.h"

namespace {

void* Allocate(std::size_t size) {
  engine::CountAllocation();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  engine::CountAllocation();
  std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}

// The physics library allocates past operator new; it is routed here, to a heap that keeps the
// blocks it gives back (its island and solver arrays grow to the largest awake crowd seen, and
// a body's parts come and go with deaths and restarts). A block that comes from the C library
// is counted.
constinit engine::SizeClassHeap physicsHeap;
// Four free blocks of every class up to 64 KiB: about half a megabyte.
constexpr std::size_t kPhysicsReserveUpTo = 64 * 1024;
constexpr int kPhysicsReserveBlocks = 4;

void* AllocateForPhysics(std::size_t size) {
  bool heapCall = false;
  void* p = physicsHeap.Allocate(size, &heapCall);
  if (heapCall) engine::CountAllocation();
  return p;
}

void FreeForPhysics(void* p) { physicsHeap.Release(p); }

// Set before main, so that every physics allocation that a frame can make is counted.
[[maybe_unused]] const bool installed = [] {
  // The solver's per-island arrays reach the size of the largest awake crowd only in the
  // fight (a level won by rushing through every enemy): blocks for them wait from the start.
  physicsHeap.Reserve(kPhysicsReserveUpTo, kPhysicsReserveBlocks);
  // A frame that emptied a list (a level's load) leaves it as full again at its end.
  engine::SetHeapUpkeep([] { physicsHeap.TopUp(kPhysicsReserveUpTo, kPhysicsReserveBlocks); });
  engine::RoutePhysicsAllocations(AllocateForPhysics, FreeForPhysics);
  engine::allocation_detail::counting = true;
  return true;
}();

}  // namespace

// Kept out of line so that the compiler does not pair an inlined malloc with a library delete.
[[gnu::noinline]] void* operator new(std::size_t size) { return Allocate(size); }
[[gnu::noinline]] void* operator new[](std::size_t size) { return Allocate(size); }
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t a) {
  return AllocateAligned(size, a);
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t a) {
  return AllocateAligned(size, a);
}
// The non-throwing forms too: left to the library, they could come from another allocator than
// the delete above (a sanitizer's), and some libraries use them (the GL driver's compiler).
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  engine::CountAllocation();
  return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  engine::CountAllocation();
  return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t a,
                                     const std::nothrow_t&) noexcept {
  engine::CountAllocation();
  std::size_t align = static_cast<std::size_t>(a);
  return std::aligned_alloc(align, (size + align - 1) / align * align);
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t a,
                                       const std::nothrow_t&) noexcept {
  engine::CountAllocation();
  std::size_t align = static_cast<std::size_t>(a);
  return std::aligned_alloc(align, (size + align - 1) / align * align);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t,
                                         const std::nothrow_t&) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
