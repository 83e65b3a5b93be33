/*
 * Builds the Bullet shape and collision object for one collider and works out its pose.
 * RebuildShape records the collider's shape and world scale, and the other steps rely on that
 * record: ShapeChanged compares against it, MakeObject attaches the shape made from it, and
 * ScenePose uses its centre. So RebuildShape has to come first.
 */
#include "engine/physics/collider_proxy.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_convert.h"

namespace engine {
namespace {

// Box corners are rounded by Bullet's collision margin; keep it well inside small boxes.
constexpr float kBoxMargin = 0.04f;

std::unique_ptr<btCollisionShape> MakeCapsule(const ScaledShape& s) {
  // Bullet takes the distance between the cap centres, not the full height: halfSegment 0.5 with
  // radius 0.5 gives a segment of 1 and 2 from tip to tip.
  float segment = 2 * s.halfSegment;
  if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, segment);
  if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, segment);
  return std::make_unique<btCapsuleShape>(s.radius, segment);
}

}  // namespace

ColliderProxy::ColliderProxy(Collider& c, uint64_t id) : collider(c), id(id), seq(id) {}

ColliderProxy::~ColliderProxy() = default;

std::unique_ptr<btCollisionShape> ColliderProxy::MakeShape() const {
  std::unique_ptr<btCollisionShape> made;
  switch (scaled.kind) {
    case ColliderShape::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(scaled.halfExtents));
      float smallest = std::min({scaled.halfExtents.x, scaled.halfExtents.y, scaled.halfExtents.z});
      // A smallest half extent of 0.1 gives a margin of 0.025; from 0.16 up the full 0.04 applies.
      box->setMargin(std::min(kBoxMargin, smallest * 0.25f));
      made = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere:
      made = std::make_unique<btSphereShape>(scaled.radius);
      break;
    case ColliderShape::Kind::Capsule:
      made = MakeCapsule(scaled);
      break;
  }
  made->setUserPointer(const_cast<ColliderProxy*>(this));
  return made;
}

bool ColliderProxy::ShapeChanged(bool transformChanged) const {
  // The shape is compared even when the transform stood still, because fields can be written
  // directly.
  if (!shape || collider.shape() != source) return true;
  return transformChanged && collider.transform().lossyScale() != sourceScale;
}

void ColliderProxy::Renew(uint64_t newId) {
  id = newId;
  stamp = 0;
  moved = queued = placed = onPath = false;
  needsPlacing = true;
  layer = 0;
  collidesWith = ~0u;
}

std::unique_ptr<btCollisionShape> ColliderProxy::RebuildShape() {
  source = collider.shape();
  sourceScale = collider.transform().lossyScale();
  ScaledShape next = ScaleShape(source, sourceScale);
  // Warns only on turning degenerate, so repeated rebuilds at a bad size don't fill the log.
  if (next.degenerate && !scaled.degenerate)
    Log::Warning("physics: " + collider.TypeName() + " on " + collider.object().name() +
                 " has a size of zero or less; using the smallest size instead");
  scaled = next;
  auto old = std::move(shape);
  shape = MakeShape();
  return old;
}

void ColliderProxy::MakeObject() {
  if (!object) object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(shape.get());
  object->setUserPointer(this);
  object->setUserIndex(kColliderObject);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // Replaces the static flag instead of adding to it, as a trigger on a body moves with that body.
  if (body)
    flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  // A trigger that follows a body stays awake so that it meets sleeping bodies; static objects
  // sleep and are woken by hand when they move.
  object->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  placed = false;
}

btTransform ColliderProxy::ScenePose() const {
  const Transform& t = collider.transform();
  return ToBt(t.TransformPoint(source.center), t.rotation());
}

// Undoes the frame's rotation on the offset: with the frame at (1, 0, 0) turned 90 degrees about
// Y, a shape at (1, 0, -2) gets localPosition (2, 0, 0).
void ColliderProxy::MeasureLocal(const Vec3& framePosition, const Quat& frameRotation) {
  btTransform world = ScenePose();
  Quat inverse = glm::inverse(frameRotation);
  localPosition = inverse * (ToVec3(world.getOrigin()) - framePosition);
  localRotation = glm::normalize(inverse * ToQuat(world.getRotation()));
}

}  // namespace engine
