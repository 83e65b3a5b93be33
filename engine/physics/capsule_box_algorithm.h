#pragma once
// CapsuleBoxAlgorithm: contacts between a capsule (or a sphere) and a box without Bullet's general
// convex test (GJK, and EPA once they overlap), which is what Bullet runs for these pairs and the
// most costly narrowphase test of a level: every figure's bones lie on a box ground, the hero's
// capsule runs along it and into box walls and crates, bullets fly into walls and shields.
//
// The capsule is its core segment with a radius (a sphere, a segment of no length), the box its
// inner box with Bullet's collision margin as a rounding (as Bullet's own tests see both
// shapes). The signed distance from a box is convex, so along the segment it has one minimum,
// found by a golden-section search; the contact lies there, and at each end of the segment that
// lies within the contact distance as well, so that a capsule lying along a face rests on two
// points from its first step.
//
// Install with Register on a dispatcher; the create functions must outlive it.

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <btBulletCollisionCommon.h>

namespace engine {

struct CapsuleBoxCreateFuncs;

class CapsuleBoxAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                      const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                      bool swapped);
  ~CapsuleBoxAlgorithm() override;

  void processCollision(const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                        btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
  }

  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
  };
  static void Register(btCollisionDispatcher& dispatcher, CapsuleBoxCreateFuncs& funcs);

  // One point of contact, in the box's frame: on the rounded box's surface, the normal pointing
  // out of the box towards the capsule, and the distance between the two surfaces (negative
  // when they overlap).
  struct Touch {
    btVector3 onBox;
    btVector3 normal;
    btScalar distance;
  };
  // Up to three points (the nearest, and the ends of the segment) closer than `reach`; returns
  // how many. `a`, `b`: the capsule's segment in the box's frame, `radius` its radius; `inner`:
  // the box's half extents without its margin, the rounding of its edges.
  static int Touches(const btVector3& a, const btVector3& b, btScalar rounding,
                     const btVector3& inner, btScalar margin, btScalar reach, Touch out[3]);

 private:
  btPersistentManifold* manifold_ = nullptr;
  bool ownManifold_ = false;
  bool swapped_;
};

// The capsule first, and the box first.
struct CapsuleBoxCreateFuncs {
  CapsuleBoxCreateFuncs() { boxFirst.m_swapped = true; }
  CapsuleBoxAlgorithm::CreateFunc capsuleFirst;
  CapsuleBoxAlgorithm::CreateFunc boxFirst;
};

}  // namespace engine
