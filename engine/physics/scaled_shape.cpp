/*
 * Turns a collider's shape and an object's scale into a box, sphere or capsule of world size, then
 * gives its volume and casts rays against it. Scaling comes first: it drops the sign of the scale
 * and raises small sizes to a minimum, and the later steps use those sizes without checking them
 * again. Rays need a unit direction, since the sphere test leaves the direction's length out of
 * its equation. Capsules are solved along Y alone, so rays for the other axes are swapped onto Y
 * and the normal is swapped back.
 */
#include "engine/physics/scaled_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {
namespace {

constexpr float kMinSize = 1e-3f;

float AtLeastMin(float v, bool& degenerate) {
  // A tiny positive size such as 0.0004 is raised to 0.001 without being marked degenerate.
  if (!(v > 0)) degenerate = true;
  return std::max(v, kMinSize);
}

// The ray's entry into a sphere at `center`, when it starts outside it.
std::optional<float> EnterSphere(const Vec3& center, float radius, const Vec3& origin,
                                 const Vec3& direction) {
  Vec3 oc = origin - center;
  // Solves t*t + 2*b*t + c = 0. Origin (0, 0, -5), direction +Z and radius 1 around zero give b =
  // -5, c = 24, h = 1 and a distance of 4.
  float b = glm::dot(oc, direction);
  float c = glm::dot(oc, oc) - radius * radius;
  if (c <= 0) return std::nullopt;  // inside
  float h = b * b - c;
  if (h < 0 || b > 0) return std::nullopt;
  return -b - std::sqrt(h);
}

std::optional<ShapeRayHit> CastBox(const Vec3& half, const Vec3& origin, const Vec3& direction,
                                   float maxDistance) {
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  int enterAxis = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these two faces never crosses them, so it either misses outright or the
    // axis sets no limit; dividing would give huge or NaN times.
    if (std::abs(direction[i]) < 1e-12f) {
      if (std::abs(origin[i]) > half[i]) return std::nullopt;
      continue;
    }
    float t0 = (-half[i] - origin[i]) / direction[i];
    float t1 = (half[i] - origin[i]) / direction[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      enterAxis = i;
    }
    exit = std::min(exit, t1);
  }
  // The ray is in the box between its latest entry and its earliest exit. A negative entry means
  // that the start is inside or the box lies behind.
  if (enter > exit || enter < 0 || enter > maxDistance) return std::nullopt;
  ShapeRayHit hit{enter, Vec3(0)};
  hit.normal[enterAxis] = direction[enterAxis] > 0 ? -1.0f : 1.0f;
  return hit;
}

std::optional<ShapeRayHit> CastSphere(float radius, const Vec3& origin, const Vec3& direction,
                                      float maxDistance) {
  auto t = EnterSphere(Vec3(0), radius, origin, direction);
  if (!t || *t > maxDistance) return std::nullopt;
  return ShapeRayHit{*t, glm::normalize(origin + direction * *t)};
}

// Capsule along Y from -h to +h: the nearest of the side wall and the two caps.
std::optional<ShapeRayHit> CastCapsuleY(float radius, float h, const Vec3& origin,
                                        const Vec3& direction, float maxDistance) {
  float y = std::clamp(origin.y, -h, h);
  if (glm::length(origin - Vec3(0, y, 0)) <= radius) return std::nullopt;  // inside
  std::optional<ShapeRayHit> best;
  auto consider = [&](float t, const Vec3& axisPoint) {
    if (t < 0 || t > maxDistance || (best && t >= best->distance)) return;
    best = ShapeRayHit{t, glm::normalize(origin + direction * t - axisPoint)};
  };
  float a = direction.x * direction.x + direction.z * direction.z;
  if (a > 1e-12f) {
    float b = origin.x * direction.x + origin.z * direction.z;
    float c = origin.x * origin.x + origin.z * origin.z - radius * radius;
    float disc = b * b - a * c;
    if (disc >= 0) {
      float t = (-b - std::sqrt(disc)) / a;
      float hitY = origin.y + direction.y * t;
      // Past the segment's ends there is no wall, and the cap spheres below decide.
      if (hitY >= -h && hitY <= h) consider(t, Vec3(0, hitY, 0));
    }
  }
  // A cap sphere's hidden half lies within the capsule, so a ray reaches it only after a nearer
  // entry, which `consider` keeps.
  for (float capY : {-h, h})
    if (auto t = EnterSphere(Vec3(0, capY, 0), radius, origin, direction))
      consider(*t, Vec3(0, capY, 0));
  return best;
}

// Moves `axis` onto Y so that one capsule routine serves all three directions.
Vec3 SwapToY(const Vec3& v, int axis) {
  // Swapping two components undoes itself, so the same call takes a normal back.
  if (axis == 0) return {v.y, v.x, v.z};
  if (axis == 2) return {v.x, v.z, v.y};
  return v;
}

}  // namespace

ScaledShape ScaleShape(const ColliderShape& shape, const Vec3& scale) {
  Vec3 s = glm::abs(scale);
  ScaledShape out;
  out.kind = shape.kind;
  bool& bad = out.degenerate;
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      for (int i = 0; i < 3; ++i) out.halfExtents[i] = AtLeastMin(shape.halfExtents[i] * s[i], bad);
      break;
    case ColliderShape::Kind::Sphere:
      // The largest axis wins, so a sphere stays a sphere: radius 0.5 at scale (1, 2, 3) becomes
      // 1.5.
      out.radius = AtLeastMin(shape.radius * std::max({s.x, s.y, s.z}), bad);
      break;
    case ColliderShape::Kind::Capsule: {
      out.axis = std::clamp(shape.axis, 0, 2);
      int u = (out.axis + 1) % 3, w = (out.axis + 2) % 3;
      out.radius = AtLeastMin(shape.radius * std::max(s[u], s[w]), bad);
      float half = AtLeastMin(shape.height * s[out.axis], bad) * 0.5f;
      // The height includes both caps: height 2 and radius 0.5 leave a half segment of 0.5, and a
      // height under twice the radius leaves 0, a sphere.
      out.halfSegment = std::max(0.0f, half - out.radius);
      break;
    }
  }
  return out;
}

float Volume(const ScaledShape& shape) {
  constexpr float kPi = std::numbers::pi_v<float>;
  const Vec3& h = shape.halfExtents;
  float r = shape.radius;
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      return 8 * h.x * h.y * h.z;
    case ColliderShape::Kind::Sphere:
      return 4.0f / 3.0f * kPi * r * r * r;
    case ColliderShape::Kind::Capsule:
      return kPi * r * r * 2 * shape.halfSegment + 4.0f / 3.0f * kPi * r * r * r;
  }
  return 0;
}

std::optional<ShapeRayHit> CastRay(const ScaledShape& shape, const Vec3& origin,
                                   const Vec3& direction, float maxDistance) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      return CastBox(shape.halfExtents, origin, direction, maxDistance);
    case ColliderShape::Kind::Sphere:
      return CastSphere(shape.radius, origin, direction, maxDistance);
    case ColliderShape::Kind::Capsule: {
      auto hit = CastCapsuleY(shape.radius, shape.halfSegment, SwapToY(origin, shape.axis),
                              SwapToY(direction, shape.axis), maxDistance);
      if (hit) hit->normal = SwapToY(hit->normal, shape.axis);
      return hit;
    }
  }
  return std::nullopt;
}

}  // namespace engine
