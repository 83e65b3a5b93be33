#pragma once
// Vectors, rotations and the space conventions of the engine: world units, Y up, +Z forward,
// +X right; Euler angles in degrees, applied z (roll), then x (pitch), then y (yaw).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // linear RGBA, 0..1

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

Quat QuatFromEuler(const Vec3& degrees);
// Angles in [0, 360), the inverse of QuatFromEuler.
Vec3 EulerFromQuat(const Quat& q);
// Rotation whose forward (+Z) points along `direction`, with `up` as the up hint.
Quat LookRotation(const Vec3& direction, const Vec3& up = kUp);
// Signed shortest difference b - a in degrees, in (-180, 180].
float DeltaAngle(float a, float b);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
// The matrix that scales, then rotates, then moves: bit for bit the product
// glm::translate(p) * glm::mat4_cast(q) * glm::scale(s), the signs of its zeros included (turns
// about one axis have four): built from the rotation's nine terms where the scales are above zero
// and everything is finite, and by the product itself otherwise.
Mat4 TranslateRotateScale(const Vec3& p, const Quat& q, const Vec3& s);

}  // namespace engine
