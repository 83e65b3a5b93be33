#include "engine/render/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Appends a triangle wound so that it is counter-clockwise on screen when seen from the side
// `outward` points to. The view space is left-handed like the world (x right, y up, z into the
// screen), so that is the order whose cross product points away from `outward`.
void AddTriangle(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
  if (glm::dot(glm::cross(b - a, c - a), outward) > 0) std::swap(b, c);
  Vec3 n = glm::cross(b - a, c - a);
  Vec3 normal = glm::length(n) > 0 ? -glm::normalize(n) : glm::normalize(outward);
  for (Vec3 p : {a, b, c}) m.vertices.push_back({p, normal});
}

void AddQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
  AddTriangle(m, a, b, c, outward);
  AddTriangle(m, a, c, d, outward);
}

void ComputeBounds(MeshData& m) {
  m.boundsMin = Vec3(INFINITY);
  m.boundsMax = Vec3(-INFINITY);
  for (auto& v : m.vertices) {
    m.boundsMin = glm::min(m.boundsMin, v.position);
    m.boundsMax = glm::max(m.boundsMax, v.position);
  }
}

MeshData Box() {
  MeshData m;
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      Vec3 n(0);
      n[axis] = side;
      Vec3 u(0), v(0);
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      Vec3 c = n * 0.5f;
      AddQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
  return m;
}

Vec3 OnCircle(float radius, int segment, int segments, float y) {
  float a = 2 * kPi * segment / segments;
  return {radius * std::cos(a), y, radius * std::sin(a)};
}

// A surface of revolution around Y through the profile points (radius, height), bottom to top.
// Each band between two profile points becomes quads (triangles at a pole).
void Revolve(MeshData& m, const std::vector<Vec2>& profile, int segments) {
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    Vec2 lo = profile[i], hi = profile[i + 1];
    for (int s = 0; s < segments; ++s) {
      Vec3 a = OnCircle(lo.x, s, segments, lo.y), b = OnCircle(lo.x, s + 1, segments, lo.y);
      Vec3 c = OnCircle(hi.x, s + 1, segments, hi.y), d = OnCircle(hi.x, s, segments, hi.y);
      Vec3 centre = (a + b + c + d) * 0.25f;
      // Outward: away from the axis and away from the profile's middle height.
      Vec3 outward = centre - Vec3(0, (profile.front().y + profile.back().y) * 0.5f, 0);
      if (lo.x == 0 && hi.x == 0) continue;
      if (lo.x == 0)
        AddTriangle(m, a, c, d, outward);
      else if (hi.x == 0)
        AddTriangle(m, a, b, c, outward);
      else
        AddQuad(m, a, b, c, d, outward);
    }
  }
}

// Flat caps for the cylinder.
void Cap(MeshData& m, float radius, float y, int segments) {
  Vec3 centre(0, y, 0);
  for (int s = 0; s < segments; ++s)
    AddTriangle(m, centre, OnCircle(radius, s, segments, y), OnCircle(radius, s + 1, segments, y),
                Vec3(0, y, 0));
}

std::vector<Vec2> HalfCircle(float radius, float centreY, int rings, bool top) {
  std::vector<Vec2> out;
  for (int r = 0; r <= rings; ++r) {
    float a = (kPi / 2) * r / rings;  // 0 at the equator, pi/2 at the pole
    // The pole exactly on the axis: it closes the surface with triangles, not thin quads.
    float across = r == rings ? 0.0f : radius * std::cos(a);
    out.push_back({across, centreY + (top ? 1 : -1) * radius * std::sin(a)});
  }
  return out;
}

MeshData Sphere() {
  MeshData m;
  std::vector<Vec2> profile = HalfCircle(0.5f, 0, 4, false);
  std::reverse(profile.begin(), profile.end());
  auto upper = HalfCircle(0.5f, 0, 4, true);
  profile.insert(profile.end(), upper.begin() + 1, upper.end());
  Revolve(m, profile, 12);
  return m;
}

MeshData Capsule() {
  MeshData m;
  std::vector<Vec2> profile = HalfCircle(0.5f, -0.5f, 3, false);
  std::reverse(profile.begin(), profile.end());
  auto upper = HalfCircle(0.5f, 0.5f, 3, true);
  profile.insert(profile.end(), upper.begin(), upper.end());
  Revolve(m, profile, 12);
  return m;
}

MeshData Cylinder() {
  MeshData m;
  Revolve(m, {{0.5f, -1}, {0.5f, 1}}, 16);
  Cap(m, 0.5f, -1, 16);
  Cap(m, 0.5f, 1, 16);
  return m;
}

MeshData Plane() {
  MeshData m;
  AddQuad(m, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
  return m;
}

MeshData Make(MeshShape shape) {
  MeshData m;
  switch (shape) {
    case MeshShape::Box:
      m = Box();
      break;
    case MeshShape::Sphere:
      m = Sphere();
      break;
    case MeshShape::Capsule:
      m = Capsule();
      break;
    case MeshShape::Cylinder:
      m = Cylinder();
      break;
    case MeshShape::Plane:
      m = Plane();
      break;
  }
  ComputeBounds(m);
  return m;
}

}  // namespace

const MeshData& MeshData::Of(MeshShape shape) {
  static const std::array<MeshData, kMeshShapes.size()> meshes = [] {
    std::array<MeshData, kMeshShapes.size()> all;
    for (MeshShape s : kMeshShapes) all[static_cast<size_t>(s)] = Make(s);
    return all;
  }();
  return meshes[static_cast<size_t>(shape)];
}

}  // namespace engine
