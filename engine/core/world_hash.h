#pragma once
// A fingerprint of a World's state: every object's name, active flag and pose in scene order.
// Two runs with the same seed, input and fixed step must end with the same fingerprint.

#include <cstdint>

namespace engine {

class SceneObject;
class World;

uint64_t HashWorld(World& world);
// The same without the subtree of `leftOut` (nullptr: nothing left out): a run that only adds
// idle objects under one root (an object pool filled at load) compares its play with it.
uint64_t HashWorld(World& world, const SceneObject* leftOut);

}  // namespace engine
