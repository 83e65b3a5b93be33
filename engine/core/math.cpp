#include "engine/core/math.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/core/portable_math.h"

namespace engine {
namespace {

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();

Mat4 Product(const Vec3& p, const Quat& q, const Vec3& s) {
  return glm::translate(Mat4(1), p) * glm::mat4_cast(q) * glm::scale(Mat4(1), s);
}

// The zero entries of TranslateRotateScale's rotation part, the `rotation` columns scaled by
// factors above zero, in row `i`, that of a negative move: -0 where every term of the product is
// -0, that is where the row's entry of translate(p) * rotation is negative in every column. That
// entry is the rotation's where it is not zero; a zero one sums the zero, its column's other two
// entries times +0 and the move's (negative) term.
void SignZeros(Vec4 (&column)[3], const Vec4 (&rotation)[3], int i) {
  if (column[0][i] != 0 && column[1][i] != 0 && column[2][i] != 0) return;
  for (const Vec4& r : rotation) {
    const bool negative = r[i] != 0 ? std::signbit(r[i])
                                    : std::signbit(r.x) && std::signbit(r.y) && std::signbit(r.z);
    if (!negative) return;
  }
  for (Vec4& c : column)
    if (c[i] == 0) c[i] = -0.0f;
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
  // term is the sum; a zero one gives -0 only where every term is -0 (round to nearest). With
  // scales above zero the terms' signs are the rotation's and the move's own: the move's term
  // (the move times +0) is -0 for a negative move only, since p + 0, the translation's own sum,
  // is never -0. So a zero entry in the row of a move that is not negative is +0, and adding +0
  // to each term gives it; the other rows' zeros are worked out from the signs. Anything infinite
  // or not a number, and scales of zero or below, take the product.
  const bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  const bool positive =
      s.x > 0 && s.y > 0 && s.z > 0 && s.x < kInfinity && s.y < kInfinity && s.z < kInfinity;
  if (!finite || !positive) return Product(p, q, s);
  // glm::mat3_cast's terms, in its order, a column to a register.
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z, xz = q.x * q.z, xy = q.x * q.y,
              yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  const Vec4 rotation[3] = {Vec4(1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy), 0),
                            Vec4(2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx), 0),
                            Vec4(2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy), 0)};
  Vec4 column[3];
  Vec4 notFinite(0);  // NaN where an entry is not finite
  for (int j = 0; j < 3; ++j) {
    column[j] = rotation[j] * s[j] + 0.0f;  // +0 times the scale below the rotation, summed
    notFinite += column[j] - column[j];
  }
  if (!(notFinite.x == 0 && notFinite.y == 0 && notFinite.z == 0)) return Product(p, q, s);
  for (int i = 0; i < 3; ++i)
    if (p[i] < 0) SignZeros(column, rotation, i);
  // A zero of the move is +0 in the last column.
  return Mat4(column[0], column[1], column[2], Vec4(p.x + 0.0f, p.y + 0.0f, p.z + 0.0f, 1));
}

}  // namespace engine
