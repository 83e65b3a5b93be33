#include "engine/physics/step_paths.h"

#include <algorithm>

#include "engine/physics/body_proxy.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_space.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/time_of_impact.h"

namespace engine {
namespace {

// A trigger moved further than this share of its own thickness is swept along its path.
constexpr float kSweepShare = 1.0f;

float Thickness(const ScaledShape& s) {
  if (s.kind == ColliderShape::Kind::Box)
    return std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
  return s.radius;
}

btTransform PoseNow(const ColliderProxy& c) {
  if (const btCollisionObject* own = c.ownObject()) return own->getWorldTransform();
  if (c.body && (c.childIndex >= 0 || c.body->single == &c))
    return c.body->rigid->getWorldTransform() * c.body->ChildPose(c);
  return c.ScenePose();
}

btTransform PathFrom(const ColliderProxy& c) {
  return ToBt(c.pathFromPosition, c.pathFromRotation);
}
btTransform PathTo(const ColliderProxy& c) { return ToBt(c.pathToPosition, c.pathToRotation); }

float MeetTime(const TouchingPair& p) {
  return TimeOfImpact(*p.a->shape, PathFrom(*p.a), PathTo(*p.a), *p.b->shape, PathFrom(*p.b),
                      PathTo(*p.b));
}

}  // namespace

void BeginPaths(const std::vector<ColliderProxy*>& colliders,
                const std::vector<BodyProxy*>& bodies) {
  for (const auto& c : colliders) {
    if (!c->objectInUse && !c->body) continue;  // not in the simulation yet
    if (c->body && !c->body->colliding) {  // meets nothing; starts a new path when it does again
      c->onPath = false;
      continue;
    }
    btTransform now = PoseNow(*c);
    // A collider that jumped, has no body or is new starts its path where it is now.
    bool follows = c->onPath && c->body && !c->body->jumped;
    c->pathFromPosition = follows ? c->pathToPosition : ToVec3(now.getOrigin());
    c->pathFromRotation = follows ? c->pathToRotation : ToQuat(now.getRotation());
    c->pathToPosition = ToVec3(now.getOrigin());
    c->pathToRotation = ToQuat(now.getRotation());
    c->onPath = true;
  }
  for (const auto& b : bodies) b->jumped = false;
}

void SweepAlongPaths(const std::vector<ColliderProxy*>& colliders, const BulletSpace& space,
                     std::vector<TouchingPair>& found) {
  for (const auto& c : colliders) {
    if (!c->trigger || !c->objectInUse || !c->onPath || !BulletSpace::Contains(*c->object))
      continue;
    float moved = glm::distance(c->pathFromPosition, c->pathToPosition);
    if (moved > kSweepShare * Thickness(c->scaled))
      space.Sweep(*c, PathFrom(*c), PathTo(*c), found);
  }
}

void OrderByImpact(std::vector<TouchingPair>& begun,
                   std::vector<std::pair<float, TouchingPair>>& timed) {
  if (begun.size() < 2) return;
  timed.clear();
  for (const TouchingPair& p : begun) timed.emplace_back(MeetTime(p), p);
  // Insertion sort: stable, in place (std::stable_sort takes a heap buffer), and a step begins
  // only a few pairs.
  for (size_t i = 1; i < timed.size(); ++i)
    for (size_t j = i; j > 0 && timed[j].first < timed[j - 1].first; --j)
      std::swap(timed[j], timed[j - 1]);
  for (size_t i = 0; i < timed.size(); ++i) begun[i] = timed[i].second;
}

}  // namespace engine
