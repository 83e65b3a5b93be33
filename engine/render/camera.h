#pragma once
// Camera: a perspective view along its object's forward (+Z), Y up. The field of view is
// vertical, in degrees; the aspect is the screen's. The conversions work the same with or
// without a window: both read the renderer's screen size.
//
// Viewport points run 0..1 from the bottom-left of the view; their z is the depth in front of
// the camera in world units (negative behind it). Screen points are pixels from the bottom-left.

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/render/ray.h"

namespace engine {

class Renderer;

class Camera : public Component {
 public:
  float fieldOfView = 60;
  float nearClip = 0.3f;
  float farClip = 1000;
  bool isMain = false;
  Color backgroundColor{0.80f, 0.85f, 0.88f, 1};

  static void Describe(Fields<Camera>& f);
  // The active camera marked as main, or nullptr.
  static Camera* Main(World& world);

  // From the near plane through the screen point, direction normalised.
  Ray ScreenPointToRay(Vec2 pixels) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // Viewport x, y and a depth in front of the camera back to world space.
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;

  Vec2 screenSize() const;
  float aspect() const;
  Mat4 viewMatrix() const;        // world -> camera space (x right, y up, z forward)
  Mat4 projectionMatrix() const;  // camera space -> GL clip space

  void OnEnable() override;
  void OnDisable() override;

 private:
  Renderer* renderer_ = nullptr;
};

}  // namespace engine
