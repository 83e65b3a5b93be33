/*
 * Registers the rigid body, the three collider shapes and the ragdoll joint with the registry it
 * is given.
 */
#include "engine/physics/physics.h"

#include "engine/assets/component_registry.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<RigidBody>();
  registry.Register<BoxCollider>();
  registry.Register<SphereCollider>();
  registry.Register<CapsuleCollider>();
  registry.Register<RagdollJoint>();
}

}  // namespace engine
