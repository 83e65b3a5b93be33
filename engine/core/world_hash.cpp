/*
 * Folds names, active flags and local poses into one running hash, parents before children, so
 * sibling order counts too.
 */
#include "engine/core/world_hash.h"

#include <cstring>
#include <string_view>

#include "engine/core/world.h"

namespace engine {
namespace {

// FNV-1a over bytes.
struct Hasher {
  uint64_t h = 1469598103934665603ULL;
  void Bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
  }
  void Text(std::string_view s) { Bytes(s.data(), s.size()); }
  // Hashes the bits, so -0 and 0 give different results though they compare equal.
  void Floats(const float* f, size_t n) { Bytes(f, n * sizeof(float)); }
};

void HashObject(Hasher& h, SceneObject& o, const SceneObject* leftOut) {
  // Returning before the children leaves out the whole subtree; nullptr matches no object.
  if (&o == leftOut) return;
  h.Text(o.name());
  bool active = o.activeSelf();
  h.Bytes(&active, 1);
  // Local values: moving a parent alters its own share, not its children's.
  Vec3 p = o.transform().localPosition();
  Quat q = o.transform().localRotation();
  h.Floats(&p.x, 3);
  h.Floats(&q.x, 4);
  for (auto& c : o.children()) HashObject(h, *c, leftOut);
}

}  // namespace

uint64_t HashWorld(World& world) { return HashWorld(world, nullptr); }

uint64_t HashWorld(World& world, const SceneObject* leftOut) {
  Hasher h;
  // Loaded scenes go in first, the persistent one last.
  for (Scene* scene : world.scenes())
    for (auto& root : scene->roots()) HashObject(h, *root, leftOut);
  return h.h;
}

}  // namespace engine
