#include "engine/physics/capsule_box_algorithm.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {
namespace {

// The dispatcher's pools hold blocks of the largest algorithm Bullet's configuration makes, the
// convex one among them: this one fits them, and never falls to the heap.
static_assert(sizeof(CapsuleBoxAlgorithm) <= sizeof(btConvexConvexAlgorithm));

// The signed distance from the box with half extents `h` (centred, axis-aligned): outside, the
// distance to it; inside, minus the distance to its nearest face.
btScalar BoxDistance(const btVector3& p, const btVector3& h) {
  btScalar ex = std::fabs(p.x()) - h.x();
  btScalar ey = std::fabs(p.y()) - h.y();
  btScalar ez = std::fabs(p.z()) - h.z();
  btVector3 out(std::max(ex, btScalar(0)), std::max(ey, btScalar(0)), std::max(ez, btScalar(0)));
  return out.length() + std::min(std::max(ex, std::max(ey, ez)), btScalar(0));
}

// The point of the box's surface nearest to `p`, and the normal there (out of the box); for a
// point inside, the nearest face's.
CapsuleBoxAlgorithm::Touch Nearest(const btVector3& p, const btVector3& h) {
  btVector3 q(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
              std::clamp(p.z(), -h.z(), h.z()));
  btVector3 d = p - q;
  btScalar length2 = d.length2();
  if (length2 > SIMD_EPSILON) {
    btScalar length = std::sqrt(length2);
    return {q, d / length, length};
  }
  int axis = 0;
  btScalar depth = h[0] - std::fabs(p[0]);
  for (int i = 1; i < 3; ++i) {
    btScalar face = h[i] - std::fabs(p[i]);
    if (face < depth) depth = face, axis = i;
  }
  btVector3 normal(0, 0, 0);
  normal[axis] = p[axis] < 0 ? btScalar(-1) : btScalar(1);
  q = p;
  q[axis] = normal[axis] * h[axis];
  return {q, normal, -depth};
}

// Where along a -> b (0..1) the box's signed distance is least: it is convex along any line, so
// a golden-section search closes in on its minimum (to a few hundred-thousandths of the way).
btScalar NearestAlong(const btVector3& a, const btVector3& b, const btVector3& h) {
  constexpr btScalar kInverseGolden = btScalar(0.618034);
  constexpr int kRounds = 24;
  btVector3 ab = b - a;
  btScalar lo = 0, hi = 1;
  btScalar x1 = hi - kInverseGolden * (hi - lo), x2 = lo + kInverseGolden * (hi - lo);
  btScalar f1 = BoxDistance(a + ab * x1, h), f2 = BoxDistance(a + ab * x2, h);
  for (int round = 0; round < kRounds; ++round) {
    if (f1 <= f2) {
      hi = x2, x2 = x1, f2 = f1;
      x1 = hi - kInverseGolden * (hi - lo);
      f1 = BoxDistance(a + ab * x1, h);
    } else {
      lo = x1, x1 = x2, f1 = f2;
      x2 = lo + kInverseGolden * (hi - lo);
      f2 = BoxDistance(a + ab * x2, h);
    }
  }
  btScalar t = (lo + hi) / 2;
  // The ends themselves, where the minimum lies at one (the search only comes near them).
  btScalar at = BoxDistance(a + ab * t, h);
  if (BoxDistance(a, h) <= at) return 0;
  if (BoxDistance(b, h) <= at) return 1;
  return t;
}

}  // namespace

int CapsuleBoxAlgorithm::Touches(const btVector3& a, const btVector3& b, btScalar radius,
                                 const btVector3& inner, btScalar margin, btScalar reach,
                                 Touch out[3]) {
  btScalar rounding = radius + margin;
  int count = 0;
  auto touchAt = [&](btScalar t) {
    Touch near = Nearest(a + (b - a) * t, inner);
    near.distance -= rounding;
    if (near.distance >= reach) return;
    near.onBox += near.normal * margin;  // on the rounded surface
    out[count++] = near;
  };
  btScalar t = NearestAlong(a, b, inner);
  touchAt(t);
  if (count == 0) return 0;  // the nearest point is out of reach: so is every other
  // The ends too, unless the nearest point is one of them (or the segment is a point).
  constexpr btScalar kApart = btScalar(0.01);
  if ((b - a).length2() > SIMD_EPSILON) {
    if (t > kApart) touchAt(0);
    if (t < 1 - kApart) touchAt(1);
  }
  return count;
}

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(ci, body0, body1), swapped_(swapped) {
  const btCollisionObject* capsule = (swapped ? body1 : body0)->getCollisionObject();
  const btCollisionObject* box = (swapped ? body0 : body1)->getCollisionObject();
  if (m_dispatcher->needsCollision(capsule, box)) {
    manifold_ = m_dispatcher->getNewManifold(capsule, box);
    ownManifold_ = true;
  }
}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
  if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo&, btManifoldResult* result) {
  if (!manifold_) return;
  const btCollisionObjectWrapper* capsuleSide = swapped_ ? body1 : body0;
  const btCollisionObjectWrapper* boxSide = swapped_ ? body0 : body1;
  const btCollisionShape* round = capsuleSide->getCollisionShape();
  const auto* box = static_cast<const btBoxShape*>(boxSide->getCollisionShape());
  result->setPersistentManifold(manifold_);

  const btTransform& boxPose = boxSide->getWorldTransform();
  const btTransform& roundPose = capsuleSide->getWorldTransform();
  btVector3 half(0, 0, 0);
  btScalar radius;
  if (round->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto* capsule = static_cast<const btCapsuleShape*>(round);
    half[capsule->getUpAxis()] = capsule->getHalfHeight();
    radius = capsule->getRadius();
  } else {
    radius = static_cast<const btSphereShape*>(round)->getRadius();
  }
  btVector3 a = boxPose.invXform(roundPose(half));
  btVector3 b = boxPose.invXform(roundPose(-half));
  Touch touches[3];
  int count = Touches(a, b, radius, box->getHalfExtentsWithoutMargin(), box->getMargin(),
                      manifold_->getContactBreakingThreshold(), touches);
  // The manifold's second object is the box: points on it, normals from it.
  for (int i = 0; i < count; ++i)
    result->addContactPoint(boxPose.getBasis() * touches[i].normal, boxPose(touches[i].onBox),
                            touches[i].distance);
  if (ownManifold_ && manifold_->getNumContacts() > 0) result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  void* room = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
  return new (room) CapsuleBoxAlgorithm(ci, body0, body1, m_swapped);
}

void CapsuleBoxAlgorithm::Register(btCollisionDispatcher& dispatcher,
                                   CapsuleBoxCreateFuncs& funcs) {
  dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                         &funcs.capsuleFirst);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                         &funcs.boxFirst);
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                         &funcs.capsuleFirst);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                         &funcs.boxFirst);
}

}  // namespace engine
