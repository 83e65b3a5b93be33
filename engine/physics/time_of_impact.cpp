/*
 * Asks Bullet how two convex shapes lie and when they meet. A GJK distance query gives the gap at
 * fixed poses; the time of impact first runs it on the start poses, then sweeps both shapes along
 * their motions and turns the hit into a share of the step.
 */
#include "engine/physics/time_of_impact.h"

#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>

#include "engine/physics/bullet_convert.h"

namespace engine {

btPointCollector ClosestPoints(const btConvexShape& a, const btTransform& aPose,
                               const btConvexShape& b, const btTransform& bPose) {
  // The detector and the cast hold pointers to these solvers, so they must live until the query
  // returns.
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver depth;
  btGjkPairDetector detector(&a, &b, &simplex, &depth);
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA = aPose;
  input.m_transformB = bPose;
  btPointCollector closest;
  detector.getClosestPoints(input, closest, nullptr);
  return closest;
}

namespace {

bool Touching(const btConvexShape& a, const btTransform& aPose, const btConvexShape& b,
              const btTransform& bPose) {
  btPointCollector closest = ClosestPoints(a, aPose, b, bPose);
  // Without a result the distance means nothing, so it is tested second.
  return closest.m_hasResult && closest.m_distance <= 0;
}

}  // namespace

float TimeOfImpact(const btCollisionShape& a, const btTransform& aFrom, const btTransform& aTo,
                   const btCollisionShape& b, const btTransform& bFrom, const btTransform& bTo) {
  // The casts below are valid only for convex shapes.
  if (!a.isConvex() || !b.isConvex()) return 1;
  const auto& ca = static_cast<const btConvexShape&>(a);
  const auto& cb = static_cast<const btConvexShape&>(b);
  // Settled before the sweep, so an overlap at the start gives 0 whatever the sweep would say.
  if (Touching(ca, aFrom, cb, bFrom)) return 0;
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver depth;
  btContinuousConvexCollision cast(&ca, &cb, &simplex, &depth);
  btConvexCast::CastResult result;
  if (!cast.calcTimeOfImpact(aFrom, aTo, bFrom, bTo, result)) return 1;
  return std::clamp(static_cast<float>(result.m_fraction), 0.0f, 1.0f);
}

}  // namespace engine
