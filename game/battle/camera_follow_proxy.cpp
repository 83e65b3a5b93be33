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
      .Add("speed", &CameraFollowProxy::speed)
      .Add("arenaMin", &CameraFollowProxy::arenaMin)
      .Add("arenaMax", &CameraFollowProxy::arenaMax)
      .Add("frameTop", &CameraFollowProxy::frameTop, engine::FieldRange{0, 0.5})
      .Add("frameMargin", &CameraFollowProxy::frameMargin, engine::FieldRange{0, 0.25});
}

void CameraFollowProxy::OnCreate() {
  // A rig built together with its camera runs before the camera is enabled; the centring then
  // waits for the start, before the first follow step.
  centrePending_ = isCenter && !engine::Camera::Main(world());
  CaptureOffset();
  isCanMove = true;
}

void CameraFollowProxy::OnStart() {
  // A framed level shows its whole arena from the first frame.
  if (auto framed = FramedPosition(transform().position())) transform().SetPosition(*framed);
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
  Follow();
  ChangeView();
}

void CameraFollowProxy::Follow() {
  if (!isCanMove || !player) return;
  engine::Vec3 pos = transform().position();
  engine::Vec3 hero = player->transform().position();
  engine::Vec3 goal(hero.x + offset.x, pos.y, hero.z + offset.z);
  if (auto framed = FramedPosition(goal)) goal = *framed;
  // A fixed share per frame, on purpose: the rig trails more at low frame rates.
  transform().SetPosition(glm::mix(pos, goal, kFollowFactor));
}

// The camera keeps its direction; its position is the centre of the arena moved back along the
// view (a), up the screen (b) and across it (c). A point stays inside the screen's edges while
// its height on the screen over its depth lies between the bottom and the top slopes and its
// side offset within the side slopes: conditions linear in a, b and c. The arena fits from
// a = aMin back; at a given a, b and c each have a range, found in closed form.
std::optional<engine::Vec3> CameraFollowProxy::FramedPosition(const engine::Vec3& rigGoal) const {
  if (!FramesArena()) return std::nullopt;
  engine::Camera* camera = engine::Camera::Main(world());
  if (!camera) return std::nullopt;
  const engine::Transform& view = camera->transform();
  engine::Vec3 f = view.forward(), u = view.up(), r = view.right();
  float tanHalf = std::tan(glm::radians(camera->fieldOfView) / 2);
  float top = tanHalf * (1 - 2 * frameTop);
  float bottom = -tanHalf * (1 - 2 * frameMargin);
  float side = tanHalf * camera->aspect() * (1 - 2 * frameMargin);
  if (top <= bottom || side <= 0) return std::nullopt;
  engine::Vec3 lo = glm::min(arenaMin, arenaMax), hi = glm::max(arenaMin, arenaMax);
  engine::Vec3 centre = (lo + hi) * 0.5f;
  float aboveTop = -1e30f, belowBottom = 1e30f;  // b >= aboveTop - top a, b <= belowBottom - ...
  float rightmost = -1e30f, leftmost = 1e30f;    // c >= rightmost - side a, c <= leftmost + ...
  for (int i = 0; i < 8; ++i) {
    engine::Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    engine::Vec3 p = corner - centre;
    float depth = glm::dot(p, f), height = glm::dot(p, u), across = glm::dot(p, r);
    aboveTop = std::max(aboveTop, height - top * depth);
    belowBottom = std::min(belowBottom, height - bottom * depth);
    rightmost = std::max(rightmost, across - side * depth);
    leftmost = std::min(leftmost, across + side * depth);
  }
  float aMin =
      std::max((aboveTop - belowBottom) / (top - bottom), (rightmost - leftmost) / (2 * side));
  // The rig carries the camera: the camera stands at the goal plus its offset from the rig.
  engine::Vec3 carried = view.position() - transform().position();
  engine::Vec3 q = rigGoal + carried - centre;
  float a = std::max(-glm::dot(q, f), aMin);
  auto within = [](float v, float low, float high) {
    return low <= high ? std::clamp(v, low, high) : (low + high) / 2;
  };
  float b = within(glm::dot(q, u), aboveTop - top * a, belowBottom - bottom * a);
  float c = within(glm::dot(q, r), rightmost - side * a, leftmost + side * a);
  return centre - f * a + u * b + r * c - carried;
}

// A scene without an enemy group has no one to keep in view; none is made for the asking.
void CameraFollowProxy::ChangeView() {
  EnemyMgr* enemies = EnemyMgr::Existing();
  ChangeView(!enemies || enemies->IsInView());
}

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
