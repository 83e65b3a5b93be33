#include "engine/physics/step_paths.h"

#include <algorithm>
#include <cstring>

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

bool SolidPart(const ColliderProxy& c) {
  return !c.ownObject() && c.body && (c.childIndex >= 0 || c.body->single == &c);
}

btTransform PoseNow(const ColliderProxy& c) {
  if (const btCollisionObject* own = c.ownObject()) return own->getWorldTransform();
  if (SolidPart(c)) return c.body->rigid->getWorldTransform() * c.body->ChildPose(c);
  return c.ScenePose();
}

// Where the path of a solid part ends now, worked out again only when its body's pose or its
// pose on the body changed since the last end (a resting body's parts keep theirs): the same
// poses give the same end, bit for bit.
void PathEndNow(ColliderProxy& c) {
  ColliderProxy::PathMemo& memo = c.pathMemo;
  if (SolidPart(c)) {
    const btTransform& body = c.body->rigid->getWorldTransform();
    btTransform child = c.body->ChildPose(c);
    if (memo.childMade == c.childPose.made && std::memcmp(memo.bodyPose, &body, sizeof body) == 0)
      return;
    btTransform now = body * child;
    c.pathToPosition = ToVec3(now.getOrigin());
    c.pathToRotation = ToQuat(now.getRotation());
    std::memcpy(memo.bodyPose, &body, sizeof body);
    memo.childMade = c.childPose.made;
    return;
  }
  memo.childMade = 0;
  btTransform now = PoseNow(c);
  c.pathToPosition = ToVec3(now.getOrigin());
  c.pathToRotation = ToQuat(now.getRotation());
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
    // A collider that jumped, has no body or is new starts its path where it is now.
    bool follows = c->onPath && c->body && !c->body->jumped;
    Vec3 lastPosition = c->pathToPosition;
    Quat lastRotation = c->pathToRotation;
    PathEndNow(*c);
    c->pathFromPosition = follows ? lastPosition : c->pathToPosition;
    c->pathFromRotation = follows ? lastRotation : c->pathToRotation;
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
