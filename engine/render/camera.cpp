/*
 * Converts points between world space, the viewport and screen pixels, and supplies the view and
 * projection matrices. The conversions apply the field of view and aspect by hand, not through the
 * projection matrix, so points beyond the clip planes still convert. Enabling registers the camera
 * with the renderer and keeps the pointer; until then the screen size comes through a lookup from
 * the world.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/core/portable_math.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

// Depth used in the perspective divide: a point in the camera's own plane would divide by zero.
float SafeDepth(float z) {
  constexpr float kTiny = 1e-6f;
  if (std::abs(z) >= kTiny) return z;
  // The sign is kept, so a point just behind the plane projects mirrored like the others behind
  // it; exactly zero counts as in front.
  return z < 0 ? -kTiny : kTiny;
}

}  // namespace

void Camera::Describe(Fields<Camera>& f) {
  f.Add("fieldOfView", &Camera::fieldOfView, FieldRange{1, 179})
      .Add("nearClip", &Camera::nearClip, FieldRange{1e-4, 1e4})
      .Add("farClip", &Camera::farClip, FieldRange{1e-3, 1e6})
      .Add("isMain", &Camera::isMain)
      .Add("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::Main(World& world) { return Renderer::Of(world).mainCamera(); }

Vec2 Camera::screenSize() const {
  return (renderer_ ? *renderer_ : Renderer::Of(world())).screenSize();
}

float Camera::aspect() const {
  Vec2 s = screenSize();
  return s.y > 0 ? s.x / s.y : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  // The object's scale is left out, so depth in camera space stays in world units.
  Mat4 pose =
      glm::translate(Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

Ray Camera::ScreenPointToRay(Vec2 pixels) const {
  Vec2 size = screenSize();
  // On a screen 200 pixels wide, x = 150 becomes 0.5; the floor of 1 keeps an empty screen from
  // dividing by zero.
  Vec2 ndc = (pixels / glm::max(size, Vec2(1))) * 2.0f - 1.0f;
  float tanHalf = Tan(glm::radians(fieldOfView) * 0.5f);
  Vec3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f);
  Quat rotation = transform().rotation();
  return {transform().position() + rotation * (local * nearClip), glm::normalize(rotation * local)};
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  Vec3 local = Vec3(viewMatrix() * Vec4(world, 1));
  float tanHalf = Tan(glm::radians(fieldOfView) * 0.5f);
  float depth = SafeDepth(local.z);
  Vec2 ndc(local.x / (depth * tanHalf * aspect()), local.y / (depth * tanHalf));
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 v = WorldToViewportPoint(world);
  Vec2 size = screenSize();
  return {v.x * size.x, v.y * size.y, v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  float tanHalf = Tan(glm::radians(fieldOfView) * 0.5f);
  Vec2 ndc = Vec2(viewport) * 2.0f - 1.0f;
  // Multiplying by depth undoes the divide in WorldToViewportPoint: at 60 degrees and depth 10,
  // viewport y = 1 lies 10 * 0.577 = 5.77 units above the axis.
  Vec3 local(ndc.x * tanHalf * aspect() * viewport.z, ndc.y * tanHalf * viewport.z, viewport.z);
  return transform().position() + transform().rotation() * local;
}

void Camera::OnEnable() {
  renderer_ = &Renderer::Of(world());
  renderer_->Add(*this);
}

void Camera::OnDisable() {
  if (renderer_) renderer_->Remove(*this);
}

}  // namespace engine
