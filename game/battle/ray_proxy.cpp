/*
 * Keeps a two-point line renderer on a ray: creation fills the missing references and guarantees
 * two points, then enabling and each update rewrite both from one raycast.
 */
#include "game/battle/ray_proxy.h"

#include "engine/physics/physics_world.h"

namespace game {

void RayProxy::Describe(engine::Fields<RayProxy>& f) {
  f.Add("rayPos", &RayProxy::rayPos);
  f.Add("rayLine", &RayProxy::rayLine);
}

void RayProxy::OnCreate() {
  if (!rayPos) rayPos = &object();
  if (!rayLine) rayLine = object().Get<engine::LineRenderer>();
  // UpdateLine writes indices 0 and 1, so a shorter line grows to two points; a longer one keeps
  // its count.
  if (rayLine && rayLine->positionCount() < 2) rayLine->SetPositionCount(2);
}

void RayProxy::OnEnable() {
  if (isAim) UpdateLine();
}

void RayProxy::OnUpdate() {
  if (isAim) UpdateLine();
}

void RayProxy::UpdateLine() {
  // With either reference empty, the line keeps its last points.
  if (!rayPos || !rayLine) return;
  const engine::Transform& t = rayPos->transform();
  engine::Vec3 origin = t.position();
  engine::Vec3 dir = t.forward();
  rayLine->SetPosition(0, origin);
  auto hit = engine::PhysicsWorld::Of(world()).Raycast(origin, dir);
  if (hit) {
    rayLine->SetPosition(1, hit->point);
  } else {
    // The far end is drawn at the camera's far plane along the exact direction.
    rayLine->SetPositionAtInfinity(1, dir);
  }
}

void RayProxy::ChangeWidth(float _width) {
  if (!rayLine) return;
  // A width of 0.5 gives 0.1 at both ends.
  rayLine->startWidth = _width * 0.2f;
  rayLine->endWidth = _width * 0.2f;
}

}  // namespace game
