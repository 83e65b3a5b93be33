#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <tuple>

#include "engine/physics/collider_proxy.h"

namespace engine {

size_t ContactTracker::KeyHash::operator()(const Key& k) const {
  uint64_t h = k.a * 0x9E3779B97F4A7C15ULL;
  h ^= k.b + 0x632BE59BD9B4E019ULL + (h << 6) + (h >> 2);
  if (k.trigger) h = ~h;
  return static_cast<size_t>(h ^ (h >> 29));
}

std::vector<TouchingPair> ContactTracker::Update(const std::vector<TouchingPair>& found) {
  ++generation_;
  std::unordered_map<Key, TouchingPair, KeyHash> starting;  // closest report of each new pair
  for (TouchingPair p : found) {
    if (p.a->id > p.b->id) {
      std::swap(p.a, p.b);
      p.normal = -p.normal;
    }
    Key key{p.a->id, p.b->id, p.a->trigger || p.b->trigger};
    if (auto it = touching_.find(key); it != touching_.end()) {
      it->second = generation_;
      continue;
    }
    if (p.separation > kTouchDistance) continue;
    auto [it, added] = starting.try_emplace(key, p);
    if (!added && p.separation < it->second.separation) it->second = p;
  }
  std::erase_if(touching_, [&](const auto& entry) { return entry.second != generation_; });
  std::vector<TouchingPair> begun;
  begun.reserve(starting.size());
  for (auto& [key, p] : starting) {
    touching_.emplace(key, generation_);
    begun.push_back(p);
  }
  std::sort(begun.begin(), begun.end(), [](const TouchingPair& x, const TouchingPair& y) {
    return std::make_tuple(x.a->id, x.b->id, x.a->trigger || x.b->trigger) <
           std::make_tuple(y.a->id, y.b->id, y.a->trigger || y.b->trigger);
  });
  return begun;
}

}  // namespace engine
