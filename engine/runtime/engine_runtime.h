#pragma once
// The systems a World runs with, picked once from its options: the resource folder, the
// component registry with every engine component type, the task scheduler, and the backends
// (null ones for headless runs).

namespace engine {

class World;

void InstallEngine(World& world);

}  // namespace engine
