#include "game/battle/player_ctrl.h"

#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/pointer_event.h"
#include "game/battle/battle_mgr.h"
#include "game/battle/box.h"
#include "game/battle/camera_follow_proxy.h"
#include "game/battle/ray_proxy.h"
#include "game/framework/feedback_mgr.h"
#include "game/framework/send.h"
#include "game/framework/tool_mgr.h"
#include "game/framework/util.h"

namespace game {

namespace {
// Looked up as a path below the hero, so the spelling has to match the object names letter for
// letter.
constexpr char kShieldPath[] =
    "player/Skelet.c/root/pelvis/spine_01/spine_02/spine_03/clavicle_l/upperarm_l/lowerarm_l/"
    "hand_l/sheild";
constexpr char kShieldRunPath[] =
    "player/Skelet.c/root/pelvis/spine_01/spine_02/spine_03/clavicle_l/upperarm_l/lowerarm_l/"
    "hand_l/sheild_run";
constexpr float kTurnTime = 0.2f;
constexpr float kVictoryTurnTime = 0.1f;
// A release at this distance or nearer counts as staying put and leads to Idle.
constexpr float kMinRunDistance = 1;
constexpr float kArriveDistance = 0.1f;
// The body's size when the hero carries no capsule collider.
constexpr float kBodyRadius = 0.35f;
constexpr float kBodyMidHeight = 0.95f;
// A run ends this far short of the wall or crate it meets, whatever the frame's length.
constexpr float kStopGap = 0.02f;
// An obstacle this close beyond the step's end also ends the run: the hero is at it.
constexpr float kLookAhead = 0.01f;
// The strike at the end of a run throws the crate up and ahead (units per second), so that it
// comes down again and bursts.
constexpr float kCrateThrow = 3.0f;
constexpr float kCrateLift = 4.0f;
// Regenerate gives back one point a second, so a hit costs half a second of recovery.
constexpr float kShieldHitCost = 0.5f;

// A zero vector stays zero; dividing by its length would put NaN into the hero's position.
engine::Vec3 UnitOrZero(const engine::Vec3& v) {
  float len = glm::length(v);
  return len > 0 ? v / len : engine::Vec3(0);
}
}  // namespace

// Only these two come from the scene data; the other parts are looked up by path in OnCreate.
void PlayerCtrl::Describe(engine::Fields<PlayerCtrl>& f) {
  f.Add("hp", &PlayerCtrl::hp).Add("isMoveToTarget", &PlayerCtrl::isMoveToTarget);
}

void PlayerCtrl::OnCreate() {
  state = PlayerState::Idle;
  engine::SceneObject* self = &object();
  target = Util::GetChildControl<engine::SceneObject>(self, "target");
  anim = Util::GetChildControl<engine::AnimationController>(self, "player");
  body = self->Get<engine::RigidBody>();
  goRay = Util::GetChildControl<RayProxy>(self, "line");
  mask = world().settings().LayerMask({"Ground"});
  // The ground the hero runs on is no obstacle: left out of the run's sweep, it costs no shape
  // test against the capsule that stands on it.
  obstacleLayers_ = world().settings().defaultRaycastMask() & ~mask;
  engine::Vec3 pos = transform().position();
  targetPos = originPos = pos;
  isHold = false;
  if (hp) hpOffset = hp->transform().position() - pos;
  spawnPos = pos;
  spawnAngle = transform().eulerAngles();
  if (hp) {
    imgHp = Util::GetChildControl<engine::Image>(hp.get(), "Canvas/imgHP");
    // The bar follows the hero by position only, so it must not turn with it.
    if (hp->IsDescendantOf(*self)) hp->SetParent(self->parent(), true);
  }
  shield = Util::GetChildControl<engine::SceneObject>(self, kShieldPath);
  shield_run = Util::GetChildControl<engine::SceneObject>(self, kShieldRunPath);
  psRush = Util::GetChildControl<engine::ParticleSystem>(self, "player/fx_rush");
  SetRayActive(false);
  SetRushActive(false);
  InitMsg();
  SetRunShield(false);
}

void PlayerCtrl::InitMsg() {
  Send::RegisterMsg(SendType::CtrlDown, BroadcastCallBack::Of<&PlayerCtrl::OnCtrlDown>(this));
  Send::RegisterMsg(SendType::CtrlUp, BroadcastCallBack::Of<&PlayerCtrl::OnCtrlUp>(this));
  Send::RegisterMsg(SendType::CtrlDrag, BroadcastCallBack::Of<&PlayerCtrl::OnCtrlDrag>(this));
  Send::RegisterMsg(SendType::HitShield, BroadcastCallBack::Of<&PlayerCtrl::OnHitShield>(this));
  Send::RegisterMsg(SendType::HitPlayer, BroadcastCallBack::Of<&PlayerCtrl::OnHitPlayer>(this));
  Send::RegisterMsg(SendType::LevelComplete,
                    BroadcastCallBack::Of<&PlayerCtrl::OnLevelComplete>(this));
  Send::RegisterMsg(SendType::Restart, BroadcastCallBack::Of<&PlayerCtrl::OnRestart>(this));
}

// Mirrors InitMsg pair for pair. The callbacks are rebuilt from method and object instead of being
// stored, so a message added there needs its line here too.
void PlayerCtrl::ClearMsg() {
  Send::UnregisterMsg(SendType::CtrlDown, BroadcastCallBack::Of<&PlayerCtrl::OnCtrlDown>(this));
  Send::UnregisterMsg(SendType::CtrlUp, BroadcastCallBack::Of<&PlayerCtrl::OnCtrlUp>(this));
  Send::UnregisterMsg(SendType::CtrlDrag, BroadcastCallBack::Of<&PlayerCtrl::OnCtrlDrag>(this));
  Send::UnregisterMsg(SendType::HitShield, BroadcastCallBack::Of<&PlayerCtrl::OnHitShield>(this));
  Send::UnregisterMsg(SendType::HitPlayer, BroadcastCallBack::Of<&PlayerCtrl::OnHitPlayer>(this));
  Send::UnregisterMsg(SendType::LevelComplete,
                      BroadcastCallBack::Of<&PlayerCtrl::OnLevelComplete>(this));
  Send::UnregisterMsg(SendType::Restart, BroadcastCallBack::Of<&PlayerCtrl::OnRestart>(this));
}

// Run is not listed, so a press breaks off a run. The strike on a crate does not block input
// either, because StopRun leaves the state at Idle.
bool PlayerCtrl::IgnoresInput() const {
  return state == PlayerState::Attack || state == PlayerState::Dead ||
         state == PlayerState::Victory;
}

// Gives two answers: handled tells whether the message carried a pointer event, the result whether
// its ray met the ground. Callers ignore an unhandled message, but on a miss they go on with the
// last point they stored.
std::optional<engine::Vec3> PlayerCtrl::GroundPoint(const Args& objs, bool& handled) const {
  handled = false;
  if (objs.empty()) return std::nullopt;
  // The pointer form of any_cast yields null for another type instead of throwing.
  const auto* data = std::any_cast<engine::PointerEvent>(&objs[0]);
  if (!data) return std::nullopt;
  handled = true;
  engine::Camera* camera = engine::Camera::Main(world());
  if (!camera) return std::nullopt;
  engine::Ray ray = camera->ScreenPointToRay(data->position);
  auto hit = engine::PhysicsWorld::Of(world()).Raycast(ray.origin, ray.direction,
                                                       engine::PhysicsWorld::kInfinity, mask);
  if (!hit) return std::nullopt;
  return hit->point;
}

const engine::PointerEvent* PlayerCtrl::PointerOf(const Args& objs) {
  return objs.empty() ? nullptr : std::any_cast<engine::PointerEvent>(&objs[0]);
}

bool PlayerCtrl::OtherFinger(const Args& objs) const {
  const engine::PointerEvent* data = PointerOf(objs);
  return isHold && data && data->pointerId != holdPointer;
}

void PlayerCtrl::OnCtrlDown(Args& _objs) {
  if (IgnoresInput() || OtherFinger(_objs)) return;
  bool handled = false;
  std::optional<engine::Vec3> point = GroundPoint(_objs, handled);
  if (!handled) return;
  isMove = false;
  isHold = true;
  holdPointer = PointerOf(_objs)->pointerId;
  SetRayActive(true);
  if (anim) anim->SetTrigger("Defend");
  state = PlayerState::Defend;
  if (body) {
    body->SetVelocity(engine::Vec3(0));
    body->SetAngularVelocity(engine::Vec3(0));
  }
  if (point) downPos = *point;
  if (target) target->transform().SetPosition(downPos);
  engine::Vec3 lookAt = target ? target->transform().position() : downPos;
  tweener = turn_.LookAt(transform(), lookAt, kTurnTime, engine::kUp);
  SetRunShield(false);
  SetRushActive(false);
}

void PlayerCtrl::OnCtrlDrag(Args& _objs) {
  if (IgnoresInput() || OtherFinger(_objs)) return;
  bool handled = false;
  std::optional<engine::Vec3> point = GroundPoint(_objs, handled);
  if (!handled) return;
  if (point) dragPos = *point;
  if (target) target->transform().SetPosition(dragPos);
  tweener.Stop();
  engine::Vec3 marker = target ? target->transform().position() : dragPos;
  transform().LookAt(engine::Vec3(marker.x, transform().position().y, marker.z));
}

void PlayerCtrl::OnCtrlUp(Args& _objs) {
  if (IgnoresInput() || OtherFinger(_objs)) return;
  bool handled = false;
  std::optional<engine::Vec3> point = GroundPoint(_objs, handled);
  if (!handled) return;
  SetRayActive(false);
  // A press the system cancelled (a gesture of its own) lowers the shield and goes nowhere.
  bool cancelled = PointerOf(_objs)->cancelled;
  if (point && !cancelled) targetPos = *point;
  originPos = transform().position();
  if (!cancelled && glm::distance(targetPos, originPos) > kMinRunDistance) {
    isMove = true;
    runDir = UnitOrZero(targetPos - originPos);
    if (anim) anim->SetTrigger("Run");
    state = PlayerState::Run;
    SetRunShield(true);
    SetRushActive(true);
    CameraFollowProxy::Instance()->isChangeView = true;
    FeedbackMgr::Instance().Cue(FeedbackCue::RushStart);
  } else {
    if (anim) anim->SetTrigger("Idle");
    SetRushActive(false);
    state = PlayerState::Idle;
    SetRunShield(false);
  }
  isHold = false;
}

void PlayerCtrl::MoveTo(const engine::Vec3& pos, const engine::Vec3& _originPos) {
  if (!isMove) return;
  if (isMoveToTarget) runDir = UnitOrZero(pos - _originPos);
  float step = speed * world().time().deltaTime;
  engine::Vec3 dir = UnitOrZero(engine::Vec3(runDir.x, 0, runDir.z));
  // Only the level part of the direction counts: runDir (0.6, 0.8, 0) gives dir (1, 0, 0) and 0.6
  // of the step.
  float travel = step * glm::length(engine::Vec3(runDir.x, 0, runDir.z));
  // A wall or crate the hero already touches when a run starts reports no new contact, and a
  // long frame could step past a thin wall: the body swept ahead meets the first one on the
  // way, and the hero stops just short of it.
  std::optional<Obstacle> ahead = ObstacleAhead(dir, travel);
  // An obstacle 0.3 away allows 0.28. One 0.01 away would give a negative step, so the hero stays
  // where he is instead of moving back.
  if (ahead) travel = std::max(0.0f, ahead->distance - kStopGap);
  engine::Vec3 next = transform().position() + dir * travel;
  // Along a path: the attack collider and the shields meet what the hero runs through.
  if (body)
    body->MovePosition(next);
  else
    transform().SetPosition(next);
  if (hp) hp->transform().SetPosition(transform().position() + hpOffset);
  if (ahead) {
    RunMeets(*ahead->object);
    // The meeting has already set the state and an animation trigger; going on to the arrival
    // check could add an Idle trigger on top of a strike.
    if (!isMove) return;
  }
  if (isMoveToTarget && glm::distance(pos, transform().position()) < kArriveDistance) {
    StopRun("Idle");
  }
}

std::optional<PlayerCtrl::Obstacle> PlayerCtrl::ObstacleAhead(const engine::Vec3& dir,
                                                              float travel) {
  if (glm::length(dir) < 1e-6f) return std::nullopt;
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world());
  if (auto* capsule = object().Get<engine::CapsuleCollider>();
      capsule && capsule->isActiveAndEnabled()) {
    for (const engine::RaycastHit& hit :
         physics.SweepCollider(*capsule, dir, travel + kStopGap + kLookAhead, obstacleLayers_)) {
      engine::SceneObject& o = hit.collider->object();
      if (o.CompareTag("Wall") || o.CompareTag("Box")) return Obstacle{&o, hit.distance};
    }
    return std::nullopt;
  }
  // Without a body collider, a ray from the body's middle.
  engine::Vec3 origin = transform().position() + engine::Vec3(0, kBodyMidHeight, 0);
  auto hit = physics.Raycast(origin, dir, kBodyRadius + travel + kStopGap, std::nullopt,
                             /*hitTriggers=*/false);
  if (!hit || !hit->collider) return std::nullopt;
  engine::SceneObject& o = hit->collider->object();
  if (!o.CompareTag("Wall") && !o.CompareTag("Box")) return std::nullopt;
  return Obstacle{&o, hit->distance - kBodyRadius};
}

// Sets Idle whatever the trigger, so the next press is accepted while a strike still plays.
void PlayerCtrl::StopRun(const char* trigger) {
  isMove = false;
  if (anim) anim->SetTrigger(trigger);
  state = PlayerState::Idle;
  SetRushActive(false);
}

// Shows one of the two shields and hides the other, so both are never on after this call.
void PlayerCtrl::SetRunShield(bool isRun) {
  if (shield_run) shield_run->SetActive(isRun);
  if (shield) shield->SetActive(!isRun);
}

void PlayerCtrl::OnUpdate() {
  // The hero is never moved by physics: a shove is undone at the next frame.
  if (body) {
    body->SetVelocity(engine::Vec3(0));
    body->SetAngularVelocity(engine::Vec3(0));
  }
  // The body stays put even if isMove is still set, since MoveTo is not reached; the bar is still
  // refreshed.
  if (state == PlayerState::Dead) {
    SetHPFill();
    return;
  }
  // Also halts a run that the end of the level interrupts, because isMove is left as it was.
  if (state == PlayerState::Victory) return;
  MoveTo(targetPos, originPos);
  Regenerate();
  SetHPFill();
}

// Reached only after OnUpdate has turned away Dead and Victory, so the shield recovers in neither.
void PlayerCtrl::Regenerate() {
  // No clamp: the last step may end a fraction of a frame above full.
  if (!isHold && shieldHp < MAX_SHIELD_HP) shieldHp += world().time().deltaTime;
}

void PlayerCtrl::OnCollision(const engine::Contact& contact) {
  // MoveTo may have handled the same wall or crate already. StopRun has then cleared isMove, and
  // this check keeps the crate from being struck twice.
  if (state == PlayerState::Dead || !contact.other || !isMove) return;
  RunMeets(contact.other->object());
}

void PlayerCtrl::RunMeets(engine::SceneObject& other) {
  if (other.CompareTag("Wall")) {
    StopRun("Idle");
  } else if (other.CompareTag("Box")) {
    int n = ToolMgr::RangeWithMax(1, 3);
    // Leaves runDir alone, which the throw below still needs. The temporary string lives until the
    // call has returned.
    StopRun(("Attack_" + std::to_string(n)).c_str());
    if (Box* box = other.Get<Box>()) {
      box->isCanDamage = true;
      if (box->m_rigidbody) {
        engine::Vec3 dir = UnitOrZero(engine::Vec3(runDir.x, 0, runDir.z));
        // A run along +X changes the crate's velocity by (3, 4, 0).
        box->m_rigidbody->AddForce(dir * kCrateThrow + engine::kUp * kCrateLift,
                                   engine::ForceMode::VelocityChange);
      }
    }
  } else if (other.CompareTag("Enemy")) {
    // The run goes on through an enemy; only the rush effect ends. This comes from contacts alone,
    // as the look ahead reports just walls and crates.
    SetRushActive(false);
  }
}

void PlayerCtrl::OnHitShield(Args&) {
  shieldHp -= kShieldHitCost;
  // Exactly 0 is still alive: a shield of 0.5 survives one hit and the next one kills.
  if (shieldHp < 0 && state != PlayerState::Dead) SetDead();
}

void PlayerCtrl::OnHitPlayer(Args&) {
  if (state == PlayerState::Attack || state == PlayerState::Run || state == PlayerState::Dead) {
    return;
  }
  FeedbackMgr::Instance().Cue(FeedbackCue::BodyHit);
  SetDead();
  shieldHp = 0;
  SetHPFill();
}

void PlayerCtrl::SetDead() {
  state = PlayerState::Dead;
  FeedbackMgr::Instance().Cue(FeedbackCue::Defeat);
  if (anim) anim->SetTrigger("Dead");
  SetRayActive(false);
  SetRushActive(false);
  SetColliderEnabled(false);
  BattleMgr::Instance().onHeroDown.Invoke();
}

void PlayerCtrl::SetHPFill() {
  // The fill can pass 1 by a trace, as Regenerate does not clamp.
  if (imgHp) imgHp->SetFill(shieldHp / MAX_SHIELD_HP);
}

void PlayerCtrl::OnLevelComplete(Args&) {
  state = PlayerState::Victory;
  FeedbackMgr::Instance().Cue(FeedbackCue::Victory);
  // A press's turn still running would go on after the victory turn and leave the hero facing
  // the finger instead of the camera.
  tweener.Stop();
  // The turn ends with this component: its callback holds this one pointer, without a heap block.
  engine::TweenOptions options{.onDone =
                                   [this] {
                                     if (anim) anim->SetTrigger("Victory");
                                   },
                               .owner = this};
  engine::tween::RotateTo(transform(), engine::Vec3(0, 180, 0), kVictoryTurnTime, options);
  if (shield) shield->SetActive(false);
  if (shield_run) shield_run->SetActive(false);
  SetRayActive(false);
}

void PlayerCtrl::OnRestart(Args&) { Reset(); }

void PlayerCtrl::Reset() {
  state = PlayerState::Idle;
  isMove = false;
  transform().SetPosition(spawnPos);
  transform().SetEulerAngles(spawnAngle);
  // Drops the old run target too. A release off the ground reuses targetPos, and would otherwise
  // send the hero to a point from before the restart; now the distance is 0 and he stays idle.
  targetPos = originPos = transform().position();
  isHold = false;
  if (hp) hp->transform().SetPosition(transform().position() + hpOffset);
  SetRayActive(false);
  SetRushActive(false);
  SetRunShield(false);
  if (shield) shield->SetActive(true);
  shieldHp = MAX_SHIELD_HP;
  SetColliderEnabled(true);
  if (anim) anim->SetTrigger("Idle");
  // Comes after the shield is refilled, so the bar is full at once and not only at the next
  // update.
  SetHPFill();
}

// Takes null, so a hero built without the line or the rush effect still works.
void PlayerCtrl::SetObjectActive(engine::Component* c, bool active) {
  if (c) c->object().SetActive(active);
}

void PlayerCtrl::SetRushActive(bool active) { SetObjectActive(psRush.get(), active); }

void PlayerCtrl::SetRayActive(bool active) { SetObjectActive(goRay.get(), active); }

// While the collider is off, ObstacleAhead does not sweep it either, as it asks for an enabled
// capsule.
void PlayerCtrl::SetColliderEnabled(bool enabled) {
  if (auto* c = object().Get<engine::Collider>()) c->SetEnabled(enabled);
}

}  // namespace game
