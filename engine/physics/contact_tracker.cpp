#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <tuple>

#include "engine/physics/collider_proxy.h"

namespace engine {

const std::vector<TouchingPair>& ContactTracker::Update(const std::vector<TouchingPair>& found) {
  reports_.clear();
  for (size_t i = 0; i < found.size(); ++i) {
    const TouchingPair& p = found[i];
    bool trigger = p.a->trigger || p.b->trigger;
    Key key = p.a->id > p.b->id ? Key{p.b->id, p.a->id, trigger} : Key{p.a->id, p.b->id, trigger};
    reports_.push_back({key, p.separation, static_cast<uint32_t>(i)});
  }
  // Each pair's reports together, the closest first.
  std::sort(reports_.begin(), reports_.end(), [](const Report& x, const Report& y) {
    if (x.key != y.key) return x.key < y.key;
    if (x.separation != y.separation) return x.separation < y.separation;
    return x.order < y.order;
  });
  next_.clear();
  begun_.clear();
  for (size_t i = 0; i < reports_.size(); ++i) {
    const Report& closest = reports_[i];
    if (i > 0 && reports_[i - 1].key == closest.key) continue;
    // A pair that touched stays touching while it is reported at all; a new one must be close.
    bool touched = std::binary_search(touching_.begin(), touching_.end(), closest.key);
    if (!touched && closest.separation > kTouchDistance) continue;
    next_.push_back(closest.key);
    if (touched) continue;
    TouchingPair p = found[closest.order];
    if (p.a->id > p.b->id) {  // `a` the earlier registration
      std::swap(p.a, p.b);
      p.normal = -p.normal;
    }
    begun_.push_back(p);
  }
  std::swap(touching_, next_);  // in key order, as the reports were walked
  return begun_;
}

}  // namespace engine
