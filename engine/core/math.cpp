#include "engine/core/math.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/portable_math.h"

namespace engine {
namespace {

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

}  // namespace

Quat QuatFromEuler(const Vec3& degrees) {
  Vec3 r = glm::radians(degrees);
  Quat qx = glm::angleAxis(r.x, kRight);
  Quat qy = glm::angleAxis(r.y, kUp);
  Quat qz = glm::angleAxis(r.z, kForward);
  return glm::normalize(qy * qx * qz);
}

Vec3 EulerFromQuat(const Quat& qIn) {
  Quat q = glm::normalize(qIn);
  // Rotation matrix of q = Ry * Rx * Rz; read the angles back from its entries.
  glm::mat3 m = glm::mat3_cast(q);
  // glm is column-major: m[col][row].
  float sinX = -m[2][1];
  sinX = glm::clamp(sinX, -1.0f, 1.0f);
  float x = Asin(sinX);
  float y, z;
  if (std::abs(sinX) < 0.99999f) {
    y = Atan2(m[2][0], m[2][2]);
    z = Atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold roll into yaw.
    y = Atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(const Vec3& direction, const Vec3& up) {
  float len = glm::length(direction);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  Vec3 f = direction / len;
  Vec3 u = up;
  if (std::abs(glm::dot(glm::normalize(u), f)) > 0.9999f) u = std::abs(f.y) < 0.9f ? kUp : kForward;
  Vec3 r = glm::normalize(glm::cross(u, f));
  Vec3 realUp = glm::cross(f, r);
  glm::mat3 m(r, realUp, f);
  return glm::normalize(glm::quat_cast(m));
}

float DeltaAngle(float a, float b) {
  float d = Wrap360(b - a);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 delta = target - current;
  float dist = glm::length(delta);
  if (dist <= maxDistance || dist < 1e-9f) return target;
  return current + delta / dist * maxDistance;
}

Mat4 TranslateRotateScale(const Vec3& p, const Quat& q, const Vec3& s) {
  // In the product each entry is one term plus terms that are zeros of some sign. A non-zero
  // term is the sum; the zeros decide only where the term is zero too (and turn into NaNs where
  // something is infinite): those cases take the product.
  glm::mat3 r = glm::mat3_cast(q);
  Mat4 m;
  bool plain = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  for (int j = 0; j < 3; ++j) {
    Vec3 column = r[j] * s[j];
    for (int i = 0; i < 3; ++i) plain = plain && column[i] != 0 && std::isfinite(column[i]);
    // The zeros below the rotation: +0 times the scale, summed.
    m[j] = Vec4(column, std::copysign(0.0f, s[j]));
  }
  if (!plain) return glm::translate(Mat4(1), p) * glm::mat4_cast(q) * glm::scale(Mat4(1), s);
  m[3] = Vec4(p.x + 0.0f, p.y + 0.0f, p.z + 0.0f, 1);  // a zero of the move is +0 there
  return m;
}

}  // namespace engine
