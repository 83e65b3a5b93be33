#pragma once
// The runtime: the one place that puts the engine together.
//
//   InstallEngine        the systems a World runs with, picked once from its options: the
//                        resource folder, the component registry with every engine component
//                        type, the task scheduler, physics, UI, tweens, and the backends (a
//                        window and GLES or the null renderer, a device or silent audio, the
//                        preference store in the data folder or in memory)   engine_runtime.h
//   counting allocator   operator new and the physics library's allocations counted, linked
//                        as the object library engine_counting_allocator by the programs that
//                        report allocations                                  counting_allocator.cpp

namespace engine {

class World;

void InstallEngine(World& world);

}  // namespace engine
