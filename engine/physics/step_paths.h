#pragma once
// The paths colliders take within one physics step: from where the simulation looked for
// contacts in the last step to where it looks in this one (their poses after the scene is synced,
// before the simulation moves anything). Bodies moved by the simulation or by
// RigidBody::MovePosition follow a path; a pose set by code is a jump, and a collider new to the
// world starts where it stands.
//   - A trigger that moved further than its own thickness is swept along its path, so that a
//     fast thin trigger cannot skip a collider it crossed.
//   - The pairs that began touching in a step are put in the order in which they met along those
//     paths (the earliest time of impact first; registration order among equals).

#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/contact_tracker.h"

namespace engine {

class BodyProxy;
class BulletSpace;
class ColliderProxy;

// Starts the step's paths, once the scene is synced and before the simulation steps: those of
// the colliders and bodies the step looks at (the others meet nothing).
void BeginPaths(const std::vector<ColliderProxy*>& colliders,
                const std::vector<BodyProxy*>& bodies);
// Adds to `found` the colliders each moved trigger passed through along its path.
void SweepAlongPaths(const std::vector<ColliderProxy*>& colliders, const BulletSpace& space,
                     std::vector<TouchingPair>& found);
// Sorts the begun pairs by when they met along their paths; `timed` is room kept between steps.
void OrderByImpact(std::vector<TouchingPair>& begun,
                   std::vector<std::pair<float, TouchingPair>>& timed);

}  // namespace engine
