/*
 * Hands the joint to its world's PhysicsWorld on enable and takes it back on disable; destruction
 * makes that world forget what it kept.
 */
#include "engine/physics/ragdoll_joint.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

void RagdollJoint::Describe(Fields<RagdollJoint>& f) {
  f.Add("connectedBody", &RagdollJoint::connectedBody)
      .Add("anchor", &RagdollJoint::anchor)
      .Add("swingLimit", &RagdollJoint::swingLimit)
      .Add("twistLimit", &RagdollJoint::twistLimit);
}

void RagdollJoint::OnEnable() { PhysicsWorld::Of(world()).Add(*this); }

void RagdollJoint::OnDisable() { PhysicsWorld::Of(world()).Remove(*this); }

// With `kept_` still null, as it starts out, the physics world is not even looked up.
void RagdollJoint::OnDestroy() {
  if (kept_) PhysicsWorld::Of(world()).Forget(*this);
}

}  // namespace engine
