#pragma once
// Enemy: a stick figure with a gun that never moves. While its target is within range it faces
// it and repeats a cycle: wait, aim along a visible line, fire a volley, reload. A bar above it
// fills during the wait and the aim and empties shot by shot. A trigger contact with an "Attack"
// collider kills it: it drops as a ragdoll, the camera shakes and the enemy manager counts the
// kill. Each enemy owns the bullets it has fired and reuses them before asking the pool.

#include <string>
#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "engine/tasks/routine.h"
#include "engine/ui/image.h"
#include "game/battle/enemy_state.h"
#include "game/framework/broadcast_call_back.h"

namespace game {

class Bullet;
class RayProxy;

class Enemy : public engine::Component {
 public:
  static constexpr float ATTACK_INTERVAL = 0.65f;  // aiming time
  static constexpr float SHOOT_INTERVAL = 0.3f;    // time between shots
  static constexpr float IDLE_INTERVAL = 1.0f;     // waiting time
  static constexpr float ATTACK_RANGE = 15;

  // Set in the scene. A template cannot point into another file, so an enemy placed by one may
  // name its target instead; the name is looked up once, at creation, when no target is set.
  engine::Ref<engine::SceneObject> target;
  std::string targetName;

  engine::Ref<RayProxy> ray;
  std::vector<engine::Ref<Bullet>> bullets;      // fired and not yet back
  std::vector<engine::Ref<Bullet>> bulletsPool;  // idle, reused before the object pool
  float attackTimer = 0;
  int attackNumber = 4;
  engine::Vec3 bulletSpawnPos{-0.2937291f, 1.144134f, 1.207071f};
  EnemyState state = EnemyState::Idle;
  engine::Ref<engine::AnimationController> anim;
  engine::Ref<engine::Collider> collider;
  engine::Ref<engine::ParticleSystem> psFire;
  int addForce = 8;
  engine::Ref<engine::RigidBody> m_rig;
  bool isSeePlayer = false;
  engine::Ref<engine::Image> imgFill;
  engine::Ref<engine::SceneObject> goFill;
  engine::Ref<engine::SceneObject> manRoot;
  std::vector<engine::Ref<engine::RigidBody>> RagdollRigidbodys;
  std::vector<engine::Ref<engine::Collider>> RagdollColliders;
  engine::Vec3 spawnPos{0};
  engine::Vec3 spawnAngle{0};
  engine::Ref<engine::SceneObject> goActive;
  engine::Ref<engine::SceneObject> goDead;
  engine::TaskHandle enumerator;

  static void Describe(engine::Fields<Enemy>& f);

  void OnCreate() override;
  void OnUpdate() override;
  void OnTrigger(engine::Collider& other) override;

  void Shoot();
  // Makes the bullets this enemy can have out at once (one volley's: a volley takes back the
  // ones of the last), kept aside, so that no volley makes one in play: a volley takes one of
  // them, in order, where it would have made a new one. They stay active until
  // ParkReservedBullets, so that the caller can have the physics place them first.
  void ReserveBullets();
  // Deactivates the reserved bullets and puts them under the pool root.
  void ParkReservedBullets();
  // Adds to `held`, unstarted, the routines this enemy can have waiting at once: a volley and
  // two switches of the animator (a death and a reset in one frame). Let go together with the
  // level's others, their frames stay in the routine frame pool, so that the enemies all
  // starting theirs in one frame (a restart) take frames that are there already.
  void MakeRoutineFrames(std::vector<engine::Routine>& held);
  void SetRay(bool isActive);
  // Called by a bullet that has come back; a bullet already idle stays listed once.
  void RecycleBullet(Bullet* _bullet);
  void SetDead();
  // False only while the enemy sees its target and lies outside the main camera's view.
  bool IsInView() const;
  void SetActive(bool isActive) { object().SetActive(isActive); }
  void SetTarget(engine::SceneObject* _target) { target = _target; }
  void OnRestart(Args& _objs);

 private:
  Bullet* GetBullet();
  Bullet* TakeIdleBullet();
  Bullet* TakeReservedBullet();
  Bullet* MakeBullet();
  void InitRagdoll();
  void EnableRagdoll();
  void DisableRagdoll();
  void SetRagdollColliding(bool colliding);
  // Puts every part of the ragdoll back in the pose it stood in at creation, at rest.
  void StandUp();
  engine::Routine Attack();
  engine::Routine SetAnimatorEnable(bool Enable);
  void Reset();

  void LookUpParts();
  void DetachBar();
  void UpdateSight();
  void StepCycle(float dt);
  void ShowBarImages(bool show);
  void SetFill(float amount);
  void SetTrigger(const char* name);
  void SetRayObjectActive(bool active);
  void SetPartActive(engine::SceneObject* part, bool active);

  struct PartPose {
    engine::Vec3 position;
    engine::Quat rotation;
  };
  // Made at load, not yet fired: the next ones a volley takes when no idle one is left.
  std::vector<engine::Ref<Bullet>> reservedBullets_;
  size_t reservedTaken_ = 0;
  std::vector<PartPose> standingPose_;  // of each ragdoll body, index for index, local
  // The bar's fill and its background, looked up once the bar hangs on its own.
  engine::Ref<engine::Image> barImages_[2];
};

}  // namespace game
