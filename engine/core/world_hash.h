#pragma once
// A fingerprint of a World's state: every object's name, active flag and pose in scene order.
// Two runs with the same seed, input and fixed step must end with the same fingerprint.

#include <cstdint>

namespace engine {

class World;

uint64_t HashWorld(World& world);

}  // namespace engine
