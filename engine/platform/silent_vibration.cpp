/*
 * Records vibration requests stamped with the world's frame count, into storage reserved at
 * construction.
 */
#include "engine/platform/silent_vibration.h"

#include "engine/core/world.h"

namespace engine {

SilentVibration::SilentVibration(World& world) : world_(world) { requests_.reserve(kKept); }

void SilentVibration::Vibrate(float seconds, float strength) {
  ++count_;
  // Stopping at kKept keeps the vector within its reserve, so recording never reallocates.
  if (requests_.size() < kKept)
    requests_.push_back(Request{world_.time().frameCount, seconds, strength});
}

}  // namespace engine
