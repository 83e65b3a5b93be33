#pragma once
// RagdollJoint: ties the body on its object to `connectedBody` (or to the world, when unset) at
// `anchor`, a point in its object's space. The bone may swing up to `swingLimit` degrees away
// from the pose the two bodies had when the joint was made, and twist up to `twistLimit` degrees
// about the line from the anchor to the bone's centre of mass. Jointed bodies do not collide.

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class JointProxy;
class PhysicsWorld;
class RigidBody;

class RagdollJoint : public Component {
 public:
  Ref<RigidBody> connectedBody;
  Vec3 anchor{0};
  float swingLimit = 30;
  float twistLimit = 20;

  static void Describe(Fields<RagdollJoint>& f);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  JointProxy* proxy_ = nullptr;
  JointProxy* kept_ = nullptr;  // kept by the physics world while disabled
};

}  // namespace engine
