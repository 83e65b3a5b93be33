#pragma once
// PlayerCtrl: the hero. Driven by the control surface's press, drag and release messages, by the
// bullets' hit messages, the level-complete and restart messages, its per-frame step and its
// body's contacts. A press raises the shield and turns the hero to the finger; a release sends it
// running in a straight line until a wall, a crate or the next press. The shield's points are the
// hero's only hit points; a body hit kills unless the hero is running.

#include <optional>

#include "engine/anim/animation_controller.h"
#include "engine/assets/fields.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event.h"
#include "game/battle/player_state.h"
#include "game/framework/broadcast_call_back.h"
#include "game/framework/singleton_component.h"

namespace game {

class RayProxy;

class PlayerCtrl : public SingletonComponent<PlayerCtrl> {
 public:
  static constexpr float MAX_SHIELD_HP = 50;

  // Set in the scene.
  engine::Ref<engine::SceneObject> hp;  // holder of the shield bar
  bool isMoveToTarget = false;          // a run stops on arrival at the release point

  engine::Ref<engine::SceneObject> target;  // marker on the ground point under the finger
  float speed = 15;
  engine::Vec3 downPos{0};
  engine::Vec3 dragPos{0};
  engine::Vec3 targetPos{0};
  engine::Vec3 originPos{0};
  engine::Vec3 spawnPos{0};
  engine::Vec3 spawnAngle{0};
  engine::Tween tweener;
  uint32_t mask = 0;
  engine::Ref<engine::AnimationController> anim;
  engine::Ref<engine::RigidBody> body;
  engine::Vec3 runDir{0};
  bool isMove = false;
  bool isHold = false;
  // The pointer whose press holds the shield: while it is down, other fingers steer nothing.
  int holdPointer = 0;
  engine::Vec3 hpOffset{0};
  PlayerState state = PlayerState::Idle;
  engine::Ref<engine::SceneObject> shield;
  engine::Ref<engine::SceneObject> shield_run;
  engine::Ref<RayProxy> goRay;
  engine::Ref<engine::ParticleSystem> psRush;
  float shieldHp = MAX_SHIELD_HP;
  engine::Ref<engine::Image> imgHp;

  static void Describe(engine::Fields<PlayerCtrl>& f);

  // Replaces the singleton base's creation: no duplicate check for the hero.
  void OnCreate() override;
  void OnUpdate() override;
  void OnCollision(const engine::Contact& contact) override;

  void InitMsg();
  void ClearMsg();

  // The pointer of a control message (0 when it carries no pointer event).
  static const engine::PointerEvent* PointerOf(const Args& objs);
  // A press, drag or release of a finger other than the one holding the shield.
  bool OtherFinger(const Args& objs) const;

  void OnCtrlDown(Args& _objs);
  void OnCtrlDrag(Args& _objs);
  void OnCtrlUp(Args& _objs);
  void OnHitShield(Args& _objs);
  void OnHitPlayer(Args& _objs);
  void OnLevelComplete(Args& _objs);
  void OnRestart(Args& _objs);

  void MoveTo(const engine::Vec3& pos, const engine::Vec3& _originPos);
  void SetRunShield(bool isRun);
  void SetDead();
  void SetHPFill();
  void Reset();

 private:
  uint32_t obstacleLayers_ = 0;  // what a run's sweep looks for walls and crates on
  engine::ReusableTurn turn_;    // the turn toward a press, kept so that a press allocates nothing
  // Press, drag and release do nothing while the hero is busy, dead or celebrating.
  bool IgnoresInput() const;
  // The ground point under the pointer of a control message; nullopt on a miss. `handled` is
  // false when the message carries no pointer event.
  std::optional<engine::Vec3> GroundPoint(const Args& objs, bool& handled) const;
  void StopRun(const char* trigger);
  // What a run does on meeting a wall, a crate or an enemy.
  void RunMeets(engine::SceneObject& other);
  // The first wall or crate the body would meet moving `travel` along `dir`, and how far away.
  struct Obstacle {
    engine::SceneObject* object;
    float distance;
  };
  std::optional<Obstacle> ObstacleAhead(const engine::Vec3& dir, float travel);
  void SetObjectActive(engine::Component* c, bool active);
  void SetRushActive(bool active);
  void SetRayActive(bool active);
  void SetColliderEnabled(bool enabled);
  void Regenerate();
};

}  // namespace game
