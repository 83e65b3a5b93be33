#pragma once
// Physics: rigid bodies, colliders, contacts, triggers, ray casts and ragdoll joints over Bullet.
//
//   PhysicsWorld    the simulation the World steps in fixed steps; ray casts     physics_world.h
//   RigidBody       a body: mass, gravity, kinematic, drag, axis locks, forces   rigid_body.h
//   Collider        base of the shapes: trigger flag, the body it belongs to     collider.h
//   BoxCollider, SphereCollider, CapsuleCollider                                  *_collider.h
//   RagdollJoint    ties two bodies at an anchor with swing and twist limits     ragdoll_joint.h
//   Contact         what OnCollision receives                                    contact.h
//   RaycastHit      what a ray cast returns                                      raycast_hit.h
//   RoutePhysicsAllocations  where Bullet takes its memory from   physics_allocation.h
//
// Inside the module (Bullet stays in the .cpp files, bullet_convert.h and bullet_tuned_world.h):
// TunedWorld (the Bullet world as the module runs it: every reliance on Bullet's insides is
// there), BulletSpace (that world with the engine's pair filters, and its queries, over Bullet's
// public API), BodyProxy, ColliderProxy and JointProxy (each component's Bullet side, with its
// ProxyLife), ContactTracker (which pairs touch), touch_rules.h (which pairs may touch),
// step_paths.h (the paths colliders take in a step: trigger sweeps and the order of begins),
// time_of_impact.h and scaled_shape.h (shapes in world units and the exact ray tests).

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ragdoll_joint.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

class ComponentRegistry;

// Lets templates and scenes name the physics component types.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
