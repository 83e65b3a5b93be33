// The physics world's ray casts and sweeps: they see the scene as it is at the moment of the
// call.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/run_hook.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/body_proxy.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_space.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/contact.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/joint_proxy.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ragdoll_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/step_paths.h"

namespace engine {
// Ray casts and sweeps ------------------------------------------------------------------------

const std::vector<RaycastHit>& PhysicsWorld::SweepCollider(const Collider& collider,
                                                           const Vec3& direction, float maxDistance,
                                                           std::optional<uint32_t> layerMask,
                                                           bool hitTriggers) {
  // The result lives in a member, so the returned reference holds only until the next sweep clears
  // it. Rejected input returns it empty.
  sweepHits_.clear();
  float length = glm::length(direction);
  // Written as a negated comparison so that a NaN distance fails too. An infinite one is refused
  // because the end pose is computed from it.
  if (!std::isfinite(length) || length < 1e-12f || !(maxDistance > 0) ||
      !std::isfinite(maxDistance))
    return sweepHits_;
  // Scene changes since the last update are handed over first; the collider's proxy, shape and
  // body are read only after that.
  SyncChanged();
  struct Rule {
    const ColliderProxy* self;
    uint32_t mask;
    bool hitTriggers;
  } rule{collider.proxy_, layerMask.value_or(world_.settings().defaultRaycastMask()), hitTriggers};
  if (!rule.self || !rule.self->shape) return sweepHits_;
  // Both poses share one rotation, so the shape slides without turning. Direction (0, 0, 2) with
  // maxDistance 5 has length 2 and ends 5 units along z, not 10.
  btTransform from = rule.self->ScenePose();
  btTransform to = from;
  to.setOrigin(from.getOrigin() + ToBt(direction / length * maxDistance));
  // One reference captured: the test fits inside std::function without a heap block.
  auto accept = [&rule](ColliderProxy& other) {
    // Parts of the sweeping collider's own body are passed over. The null check matters: two
    // colliders without a body both hold null and would otherwise ignore each other.
    if (&other == rule.self || (rule.self->body && other.body == rule.self->body)) return false;
    if (other.trigger && !rule.hitTriggers) return false;
    return ((rule.mask >> other.layer) & 1u) != 0;
  };
  space_->Cast(*rule.self->shape, from, to, accept, met_);
  // Fractions run over the whole sweep: 0.25 of a maxDistance of 8 is a hit at 2.
  for (const BulletSpace::Met& m : met_)
    sweepHits_.push_back({m.point, m.normal, m.fraction * maxDistance, &m.collider->collider});
  return sweepHits_;
}

// Ray casts ---------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance,
                                                std::optional<uint32_t> layerMask,
                                                bool hitTriggers) {
  float length = glm::length(direction);
  bool finiteOrigin = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
  // Unlike a sweep, an infinite maxDistance is let through: the segment searched below ends at
  // `reach` instead.
  if (!finiteOrigin || !std::isfinite(length) || length < 1e-12f || !(maxDistance > 0))
    return std::nullopt;
  Vec3 dir = direction / length;
  uint32_t mask = layerMask.value_or(world_.settings().defaultRaycastMask());
  SyncChanged();
  float reach = space_->Reach(origin, dir, maxDistance);
  if (reach <= 0) return std::nullopt;

  std::optional<RaycastHit> best;
  // Keeps the nearest hit over all calls: each hit found shortens the ray for the next collider,
  // and at equal distance the first one stays.
  auto test = [&](ColliderProxy* c, const btTransform& pose) {
    if (!c || !((mask >> c->layer) & 1u) || (c->trigger && !hitTriggers)) return;
    btTransform toLocal = pose.inverse();
    Vec3 localOrigin = ToVec3(toLocal * ToBt(origin));
    // Only the basis applies to a direction, since the pose's offset would bend it. The pose does
    // not scale, so the local hit distance serves in the world as it is.
    Vec3 localDir = ToVec3(toLocal.getBasis() * ToBt(dir));
    auto hit = CastRay(c->scaled, localOrigin, localDir, best ? best->distance : maxDistance);
    if (!hit || (best && hit->distance >= best->distance)) return;
    best = RaycastHit{origin + dir * hit->distance,
                      glm::normalize(ToVec3(pose.getBasis() * ToBt(hit->normal))), hit->distance,
                      &c->collider};
  };
  space_->AlongRay(origin, origin + dir * reach, alongRay_);
  for (const btCollisionObject* o : alongRay_) {
    if (o->getUserIndex() == ColliderProxy::kColliderObject) {
      test(BulletSpace::ColliderOf(*o, -1), o->getWorldTransform());
      continue;
    }
    // A compound's parts are tested one by one, each at the body's pose times its child transform,
    // so the layer and trigger filters apply per part and the hit names the part's own collider.
    if (o->getCollisionShape()->isCompound()) {
      auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        test(BulletSpace::ColliderOf(*o, i),
             o->getWorldTransform() * compound->getChildTransform(i));
    } else {
      test(BulletSpace::ColliderOf(*o, -1), o->getWorldTransform());
    }
  }
  return best;
}

}  // namespace engine
