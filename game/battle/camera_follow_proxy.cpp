#include "game/battle/camera_follow_proxy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/battle/enemy_mgr.h"

namespace game {

void CameraFollowProxy::Describe(engine::Fields<CameraFollowProxy>& f) {
  f.Add("player", &CameraFollowProxy::player)
      .Add("isCenter", &CameraFollowProxy::isCenter)
      .Add("speed", &CameraFollowProxy::speed);
}

void CameraFollowProxy::OnCreate() {
  // A rig built together with its camera runs before the camera is enabled; the centring then
  // waits for the start, before the first follow step.
  centrePending_ = isCenter && !engine::Camera::Main(world());
  CaptureOffset();
  isCanMove = true;
}

void CameraFollowProxy::OnStart() {
  if (!centrePending_) return;
  centrePending_ = false;
  CaptureOffset();
}

void CameraFollowProxy::CaptureOffset() {
  engine::Vec3 p = transform().position();
  engine::Vec3 hero = player ? player->transform().position() : engine::Vec3(0);
  engine::Camera* camera = engine::Camera::Main(world());
  if (isCenter && camera) {
    engine::Vec2 size = camera->screenSize();
    engine::Vec2 centre(std::floor(size.x / 2), std::floor(size.y / 2));
    engine::Ray ray = camera->ScreenPointToRay(centre);
    auto hit = engine::PhysicsWorld::Of(world()).Raycast(ray.origin, ray.direction);
    // Line the ground point under the screen centre up with the hero in depth.
    if (hit) p += engine::Vec3(0, 0, hero.z - hit->point.z);
  }
  offset = p - hero;
}

void CameraFollowProxy::OnUpdate() {
  if (!isCanMove || !player) return;
  engine::Vec3 pos = transform().position();
  engine::Vec3 hero = player->transform().position();
  engine::Vec3 goal(hero.x + offset.x, pos.y, hero.z + offset.z);
  // A fixed share per frame, on purpose: the rig trails more at low frame rates.
  transform().SetPosition(glm::mix(pos, goal, kFollowFactor));
}

void CameraFollowProxy::ChangeView() { ChangeView(EnemyMgr::Instance()->IsInView()); }

void CameraFollowProxy::ChangeView(bool allInView) {
  engine::Camera* camera = engine::Camera::Main(world());
  if (!camera) return;
  float step = 2 * speed * world().time().deltaTime;
  if (!allInView) {
    isChangeView = false;
    camera->fieldOfView = std::min(camera->fieldOfView + step, kWidestView);
  } else if (camera->fieldOfView > kNarrowView && isChangeView) {
    camera->fieldOfView -= step;
  }
}

}  // namespace game
