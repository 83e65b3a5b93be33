#pragma once
// ContactTracker: remembers which pairs of colliders touch, so that each begin is reported once
// until the pair separates. A pair is keyed by the two collider registrations and by its kind
// (solid contact or trigger overlap), so a collider that is re-enabled, or switches between
// solid and trigger, begins anew. Its lists are kept from step to step, so that tracking
// allocates nothing once they have grown to the scene's size.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class ColliderProxy;

struct TouchingPair {
  ColliderProxy* a = nullptr;
  ColliderProxy* b = nullptr;
  Vec3 point{0};
  Vec3 normal{0, 1, 0};  // from b toward a
  float separation = 0;  // negative while overlapping
};

class ContactTracker {
 public:
  // Closer than this counts as touching; a touching pair stays so while Bullet keeps a contact
  // point for it, which absorbs the jitter of resting contacts.
  static constexpr float kTouchDistance = 0.005f;

  // Takes every pair found close after a step (repeats allowed) and returns the pairs that
  // began touching, ordered by collider registration, with `a` the earlier registration.
  // The result stays valid until the next Update.
  const std::vector<TouchingPair>& Update(const std::vector<TouchingPair>& found);
  size_t touchingCount() const { return touching_.size(); }

 private:
  struct Key {
    uint64_t a, b;
    bool trigger;
    auto operator<=>(const Key&) const = default;
  };
  // What the sort of a step's reports moves about: the pair itself stays in `found`.
  struct Report {
    Key key;
    float separation;
    uint32_t order;  // in `found`: of two equally close reports the first counts
  };

  std::vector<Key> touching_;  // sorted
  std::vector<Key> next_;
  std::vector<Report> reports_;
  std::vector<TouchingPair> begun_;
};

}  // namespace engine
