#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <tuple>

#include "engine/physics/collider_proxy.h"

namespace engine {

const std::vector<TouchingPair>& ContactTracker::Update(const std::vector<TouchingPair>& found) {
  reports_.clear();
  for (TouchingPair p : found) {
    if (p.a->id > p.b->id) {
      std::swap(p.a, p.b);
      p.normal = -p.normal;
    }
    reports_.push_back({{p.a->id, p.b->id, p.a->trigger || p.b->trigger}, reports_.size(), p});
  }
  // Each pair's reports together, the closest first.
  std::sort(reports_.begin(), reports_.end(), [](const Report& x, const Report& y) {
    if (x.key != y.key) return x.key < y.key;
    if (x.pair.separation != y.pair.separation) return x.pair.separation < y.pair.separation;
    return x.order < y.order;
  });
  next_.clear();
  begun_.clear();
  for (size_t i = 0; i < reports_.size(); ++i) {
    const Report& closest = reports_[i];
    if (i > 0 && reports_[i - 1].key == closest.key) continue;
    // A pair that touched stays touching while it is reported at all; a new one must be close.
    bool touched = std::binary_search(touching_.begin(), touching_.end(), closest.key);
    if (!touched && closest.pair.separation > kTouchDistance) continue;
    next_.push_back(closest.key);
    if (!touched) begun_.push_back(closest.pair);
  }
  std::swap(touching_, next_);  // in key order, as the reports were walked
  return begun_;
}

}  // namespace engine
