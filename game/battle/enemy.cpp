#include "game/battle/enemy.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/tasks/scheduler.h"
#include "engine/tween/tweens.h"
#include "game/battle/bullet.h"
#include "game/battle/enemy_mgr.h"
#include "game/battle/ray_proxy.h"
#include "game/framework/co_delegator.h"
#include "game/framework/feedback_mgr.h"
#include "game/framework/object_pool.h"
#include "game/framework/particle_mgr.h"
#include "game/framework/send.h"
#include "game/framework/util.h"

namespace game {

namespace {
constexpr char kFigure[] = "Stickman_sphere_Criminal_01";
constexpr char kActive[] = "Stickman_sphere_Criminal_01/Active";
constexpr char kDead[] = "Stickman_sphere_Criminal_01/Dead";
constexpr char kMuzzleFlash[] =
    "Stickman_sphere_Criminal_01/Skelet.c/root/pelvis/spine_01/spine_02/spine_03/clavicle_r/"
    "upperarm_r/lowerarm_r/hand_r/thumb_01_r/Gun/fx_BulletMuzzleFlash";
constexpr float kAimEnd = Enemy::IDLE_INTERVAL + Enemy::ATTACK_INTERVAL;
constexpr float kFirstShotTimer = 0.5f;  // above the shot interval: the first shot leaves at once
const engine::Vec3 kHitEffectOffset{0, 1, 0};
}  // namespace

void Enemy::Describe(engine::Fields<Enemy>& f) {
  f.Add("target", &Enemy::target)
      .Add("targetName", &Enemy::targetName)
      .Add("attackNumber", &Enemy::attackNumber)
      .Add("bulletSpawnPos", &Enemy::bulletSpawnPos)
      .Add("addForce", &Enemy::addForce);
}

void Enemy::OnCreate() {
  if (!target && !targetName.empty()) target = world().FindObject(targetName);
  LookUpParts();
  // The aim line starts where the bullets do, so that it ends at the cover that stops them.
  if (ray && ray->object().parent() == &object()) ray->transform().SetLocalPosition(bulletSpawnPos);
  state = EnemyState::Idle;
  SetRayObjectActive(false);
  spawnPos = transform().position();
  spawnAngle = transform().eulerAngles();
  DetachBar();
  manRoot = Util::GetChildControl<engine::SceneObject>(&object(), kFigure);
  InitRagdoll();
  DisableRagdoll();
  SetPartActive(goActive.get(), true);
  SetPartActive(goDead.get(), false);
  Send::RegisterMsg(SendType::Restart, BroadcastCallBack::Of<&Enemy::OnRestart>(this));
}

void Enemy::LookUpParts() {
  engine::SceneObject* self = &object();
  collider = self->Get<engine::Collider>();
  m_rig = self->Get<engine::RigidBody>();
  ray = Util::GetChildControl<RayProxy>(self, "line");
  anim = Util::GetChildControl<engine::AnimationController>(self, kFigure);
  goActive = Util::GetChildControl<engine::SceneObject>(self, kActive);
  goDead = Util::GetChildControl<engine::SceneObject>(self, kDead);
  psFire = Util::GetChildControl<engine::ParticleSystem>(self, kMuzzleFlash);
}

// The bar leaves the enemy so that it keeps its place and does not turn with it.
void Enemy::DetachBar() {
  goFill = Util::GetChildControl<engine::SceneObject>(&object(), "Canvas");
  if (!goFill) return;
  engine::Vec3 barPos = goFill->transform().position();
  imgFill = Util::GetChildControl<engine::Image>(goFill.get(), "atkFill");
  goFill->SetParent(nullptr, true);
  goFill->transform().SetPosition(barPos);
  if (engine::SceneObject* bar = imgFill ? imgFill->object().parent() : nullptr) {
    barImages_[0] = Util::GetChildControl<engine::Image>(bar, "atkFill");
    barImages_[1] = Util::GetChildControl<engine::Image>(bar, "atkFillBg");
  }
}

void Enemy::InitRagdoll() {
  if (!manRoot) return;
  for (engine::RigidBody* body : manRoot->GetInChildren<engine::RigidBody>(false)) {
    if (&body->object() == manRoot.get()) continue;
    body->SetKinematic(true);
    RagdollRigidbodys.emplace_back(body);
    standingPose_.push_back({body->transform().localPosition(), body->transform().localRotation()});
    engine::Collider* c = body->object().Get<engine::Collider>();
    if (c) c->SetTrigger(true);
    RagdollColliders.emplace_back(c);
  }
}

// A living figure follows its animation and nothing meets its bones (bullets and the hero's
// rush meet the enemy's own capsule): its bones collide with nothing from a reset to the next
// death, and cost the simulation next to nothing.
void Enemy::SetRagdollColliding(bool colliding) {
  for (auto& body : RagdollRigidbodys)
    if (body) body->SetColliding(colliding);
}

void Enemy::EnableRagdoll() {
  if (m_rig) m_rig->SetKinematic(true);
  for (size_t i = 0; i < RagdollRigidbodys.size(); ++i) {
    if (RagdollRigidbodys[i]) RagdollRigidbodys[i]->SetKinematic(false);
    if (RagdollColliders[i]) RagdollColliders[i]->SetTrigger(false);
  }
  SetRagdollColliding(true);
  engine::Scheduler::Of(world()).Start(SetAnimatorEnable(false), this);
}

void Enemy::DisableRagdoll() {
  if (m_rig) m_rig->SetKinematic(false);
  for (size_t i = 0; i < RagdollRigidbodys.size(); ++i) {
    if (RagdollRigidbodys[i]) RagdollRigidbodys[i]->SetKinematic(true);
    if (RagdollColliders[i]) RagdollColliders[i]->SetTrigger(true);
  }
  SetRagdollColliding(false);
  engine::Scheduler::Of(world()).Start(SetAnimatorEnable(true), this);
}

void Enemy::StandUp() {
  for (size_t i = 0; i < RagdollRigidbodys.size(); ++i) {
    engine::RigidBody* body = RagdollRigidbodys[i].get();
    if (!body) continue;
    body->transform().SetLocalPosition(standingPose_[i].position);
    body->transform().SetLocalRotation(standingPose_[i].rotation);
    // A body made dynamic again at the next death starts from the velocity it last had.
    body->SetVelocity(engine::Vec3(0));
    body->SetAngularVelocity(engine::Vec3(0));
  }
}

engine::Routine Enemy::SetAnimatorEnable(bool Enable) {
  co_yield engine::Wait::FrameEnd();
  if (m_rig) m_rig->SetKinematic(Enable);
  if (anim) anim->SetEnabled(Enable);
}

void Enemy::OnUpdate() {
  UpdateSight();
  if (target && state != EnemyState::Dead && isSeePlayer)
    transform().LookAt(target->transform().position());
  if (isSeePlayer) StepCycle(world().time().deltaTime);
  ShowBarImages(isSeePlayer);
}

void Enemy::UpdateSight() {
  if (!target) return;
  float d = glm::distance(transform().position(), target->transform().position());
  if (d <= ATTACK_RANGE && !isSeePlayer) {
    isSeePlayer = true;
    if (state != EnemyState::Dead) {
      state = EnemyState::Idle;
      SetTrigger("Reload");
    }
  } else if (d > ATTACK_RANGE && isSeePlayer) {
    // Losing the target leaves the state as it is; a running volley ends at its next step.
    isSeePlayer = false;
    attackTimer = 0;
    SetRayObjectActive(false);
    SetTrigger("AtkIdle");
  }
}

void Enemy::StepCycle(float dt) {
  switch (state) {
    case EnemyState::Aim:
      if (attackTimer >= kAimEnd) {
        attackTimer = 0;
        SetRayObjectActive(false);
        state = EnemyState::Attack;
        enumerator = CoDelegator::StartTask(Attack());
      } else {
        attackTimer += dt;
        SetFill(attackTimer / kAimEnd);
      }
      break;
    case EnemyState::Idle:
      if (attackTimer < IDLE_INTERVAL) {
        attackTimer += dt;
        SetFill(attackTimer / kAimEnd);
      } else {
        state = EnemyState::Aim;
        SetTrigger("Aim");
        SetRayObjectActive(true);
      }
      break;
    case EnemyState::Attack:
    case EnemyState::Dead:
      break;
  }
}

// The volley runs on the shared task host, so it outlives nothing but its enemy: it checks that
// the enemy is still there after every wait.
engine::Routine Enemy::Attack() {
  engine::Ref<Enemy> self(this);
  // Bullets of the last volley that never came back become reusable.
  for (auto& b : bullets)
    if (b) bulletsPool.push_back(b);
  bullets.clear();
  float timer = kFirstShotTimer;
  int shots = 0;
  while (true) {
    if (shots >= attackNumber) {
      if (state != EnemyState::Dead) {
        state = EnemyState::Idle;
        SetTrigger("Reload");
      }
      co_yield engine::Wait::NextFrame();
      co_return;
    }
    bool stop = state == EnemyState::Dead || !isSeePlayer;
    if (timer < SHOOT_INTERVAL) {
      timer += world().time().deltaTime;
      if (stop) co_return;
    } else {
      if (stop) co_return;
      ++shots;
      timer = 0;
      Shoot();
      SetFill(static_cast<float>(attackNumber - shots) / static_cast<float>(attackNumber));
    }
    co_yield engine::Wait::NextFrame();
    if (!self) co_return;
  }
}

void Enemy::Shoot() {
  // Whether the player could see who fired: scripts count the shots from off screen.
  if (Send::Instance().trace)
    engine::Log::Info(fmt::format("shot frame={} {} {}", world().time().frameCount, object().name(),
                                  IsInView() ? "in view" : "off screen"));
  FeedbackMgr::Instance().Cue(FeedbackCue::Shot);
  SetTrigger("Attack");
  if (psFire) psFire->Play();
  Bullet* b = GetBullet();
  if (target) b->SetTarget(target->transform().position());
  b->Shot();
}

Bullet* Enemy::GetBullet() {
  Bullet* b = TakeIdleBullet();
  if (!b) b = TakeReservedBullet();
  if (!b) b = MakeBullet();
  engine::SceneObject& o = b->object();
  // A bullet still in flight jumps back to the gun: a move by code, which the physics takes as
  // a jump, not as a path to sweep along.
  o.SetParent(&object(), true);
  o.transform().SetLocalPosition(bulletSpawnPos);
  o.SetActive(true);
  b->enemy = this;
  bullets.emplace_back(b);
  return b;
}

Bullet* Enemy::MakeBullet() {
  ObjectPool& pool = ObjectPool::Instance();
  engine::SceneObject* o = pool.GetGO("", "Bullet", pool.PoolTrans(), false);
  Bullet* b = o->Get<Bullet>();
  if (!b) throw std::runtime_error("Enemy.GetBullet: the Bullet template has no Bullet");
  b->Init();
  return b;
}

Bullet* Enemy::TakeReservedBullet() {
  while (reservedTaken_ < reservedBullets_.size())
    if (Bullet* b = reservedBullets_[reservedTaken_++].get()) return b;
  return nullptr;
}

void Enemy::ReserveBullets() {
  // Never more than a volley's bullets in these lists, idle or out.
  size_t volley = static_cast<size_t>(std::max(attackNumber, 0));
  bullets.reserve(volley);
  bulletsPool.reserve(volley);
  size_t have = bullets.size() + bulletsPool.size() + reservedBullets_.size() - reservedTaken_;
  for (; have < volley; ++have) {
    Bullet* b = MakeBullet();
    // At the gun, where it will be fired from, not where the others wait: bullets of the whole
    // level in one spot would all overlap one another when placed.
    b->object().SetParent(&object(), true);
    b->transform().SetLocalPosition(bulletSpawnPos);
    reservedBullets_.emplace_back(b);
  }
}

void Enemy::MakeRoutineFrames(std::vector<engine::Routine>& held) {
  held.push_back(Attack());
  held.push_back(SetAnimatorEnable(false));
  held.push_back(SetAnimatorEnable(true));
}

void Enemy::ParkReservedBullets() {
  engine::Transform* poolRoot = ObjectPool::Instance().PoolTrans();
  for (size_t i = reservedTaken_; i < reservedBullets_.size(); ++i) {
    Bullet* b = reservedBullets_[i].get();
    if (!b) continue;
    b->object().SetActive(false);
    b->object().SetParent(poolRoot ? &poolRoot->object() : nullptr, true);
  }
}

Bullet* Enemy::TakeIdleBullet() {
  while (!bulletsPool.empty()) {
    Bullet* b = bulletsPool.front().get();
    bulletsPool.erase(bulletsPool.begin());
    if (b) return b;
  }
  return nullptr;
}

void Enemy::RecycleBullet(Bullet* _bullet) {
  auto same = [_bullet](const engine::Ref<Bullet>& b) { return b.get() == _bullet; };
  if (std::any_of(bulletsPool.begin(), bulletsPool.end(), same)) return;
  bulletsPool.emplace_back(_bullet);
  std::erase_if(bullets, same);
}

void Enemy::SetRay(bool isActive) {
  if (!ray) return;
  ray->SetRay(isActive);
  ray->object().SetActive(isActive);
}

void Enemy::OnTrigger(engine::Collider& other) {
  if (other.object().CompareTag("Attack") && state != EnemyState::Dead) SetDead();
}

void Enemy::SetDead() {
  if (engine::Camera* camera = engine::Camera::Main(world())) {
    engine::ShakeSettings shake;
    shake.duration = 0.05f;
    shake.strength = engine::Vec3(0.1f);
    shake.vibration = 10;
    shake.randomness = 90;
    shake.fadeOut = true;
    engine::tween::Shake(camera->transform(), shake);
  }
  SetRay(false);
  ParticleMgr::Instance().CreateParticle(ParticleType::fx_Hit,
                                         transform().position() + kHitEffectOffset);
  state = EnemyState::Dead;
  FeedbackMgr::Instance().Cue(FeedbackCue::EnemyDown);
  if (collider) collider->SetEnabled(false);
  EnemyMgr::Instance()->SetDead();
  SetRayObjectActive(false);
  SetPartActive(goFill.get(), false);
  EnableRagdoll();
  engine::Vec3 push = glm::normalize(transform().up()) * static_cast<float>(addForce);
  for (auto& body : RagdollRigidbodys)
    if (body) body->AddForce(push, engine::ForceMode::VelocityChange);
  SetPartActive(goActive.get(), false);
  SetPartActive(goDead.get(), true);
}

bool Enemy::IsInView() const {
  if (!isSeePlayer || state == EnemyState::Dead) return true;
  engine::Camera* camera = engine::Camera::Main(world());
  if (!camera) return true;
  engine::Vec3 pos = transform().position();
  engine::Vec3 viewport = camera->WorldToViewportPoint(pos);
  engine::Vec3 toEnemy = pos - camera->transform().position();
  float length = glm::length(toEnemy);
  if (length <= 0 || glm::dot(camera->transform().forward(), toEnemy / length) <= 0) return false;
  return viewport.x >= 0 && viewport.x <= 1 && viewport.y >= 0 && viewport.y <= 1;
}

void Enemy::OnRestart(Args&) { Reset(); }

void Enemy::Reset() {
  if (enumerator.valid()) CoDelegator::StopTaskEx(enumerator);
  transform().SetPosition(spawnPos);
  transform().SetEulerAngles(spawnAngle);
  state = EnemyState::Idle;
  DisableRagdoll();
  // The ragdoll fell wherever the simulation took it; the living figure stands in its own pose.
  StandUp();
  // The aim line is armed again but stays hidden until the next aim.
  SetRay(true);
  SetRayObjectActive(false);
  isSeePlayer = false;
  SetTrigger("AtkIdle");
  if (collider) collider->SetEnabled(true);
  attackTimer = 0;
  SetPartActive(goActive.get(), true);
  SetPartActive(goFill.get(), true);
  SetPartActive(goDead.get(), false);
}

void Enemy::ShowBarImages(bool show) {
  if (!imgFill) return;
  for (auto& image : barImages_)
    if (image) image->SetEnabled(show);
}

void Enemy::SetFill(float amount) {
  if (imgFill) imgFill->SetFill(amount);
}

void Enemy::SetTrigger(const char* name) {
  if (anim) anim->SetTrigger(name);
}

void Enemy::SetRayObjectActive(bool active) {
  if (ray) ray->object().SetActive(active);
}

void Enemy::SetPartActive(engine::SceneObject* part, bool active) {
  if (part) part->SetActive(active);
}

}  // namespace game
