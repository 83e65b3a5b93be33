#pragma once
// When two convex shapes first touch while each moves from one pose to another over a step: the
// share of the step (0 to 1) at which they meet. It orders the begins found in one step along
// the paths that led to them.

#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>

class btCollisionShape;
class btConvexShape;
class btTransform;

namespace engine {

// 0 when the shapes already touch at the start; the first touch along the way otherwise; 1 when
// no touch is found on the way (they meet at the end, or a shape is not convex).
float TimeOfImpact(const btCollisionShape& a, const btTransform& aFrom, const btTransform& aTo,
                   const btCollisionShape& b, const btTransform& bFrom, const btTransform& bTo);

// Bullet's GJK (and EPA where they overlap) between two convex shapes: whether it found a
// result, their distance (below 0: how deep), the normal from b towards a and the point on b.
btPointCollector ClosestPoints(const btConvexShape& a, const btTransform& aPose,
                               const btConvexShape& b, const btTransform& bPose);

}  // namespace engine
