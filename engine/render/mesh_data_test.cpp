#include "engine/render/mesh_data.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct SizeCase {
  MeshShape shape;
  const char* name;
  Vec3 min, max;
};

// Scene files size objects by these unit sizes.
const SizeCase kSizes[] = {
    {MeshShape::Box, "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshShape::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshShape::Capsule, "capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {MeshShape::Cylinder, "cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {MeshShape::Plane, "plane", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
};

TEST(MeshData, EachShapeHasItsUnitSizeAndName) {
  for (const SizeCase& c : kSizes) {
    const MeshData& m = MeshData::Of(c.shape);
    EXPECT_EQ(MeshShapeFromName(c.name), c.shape);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(m.boundsMin[i], c.min[i], 1e-5f) << c.name;
      EXPECT_NEAR(m.boundsMax[i], c.max[i], 1e-5f) << c.name;
    }
  }
  EXPECT_EQ(MeshShapeFromName("cube"), std::nullopt);
  EXPECT_EQ(MeshShapeFromName("Box"), std::nullopt) << "names are lower case";
}

// The renderer culls clockwise triangles; a triangle wound the other way would show as a hole.
// Seen from outside, counter-clockwise on screen is, in this left-handed space, a cross product
// that points inward; every shape is convex, so "outward" is away from its centre.
TEST(MeshData, EveryTriangleFacesOutwardAndCarriesItsFaceNormal) {
  for (const SizeCase& c : kSizes) {
    const MeshData& m = MeshData::Of(c.shape);
    ASSERT_GT(m.triangleCount(), 0u);
    for (size_t t = 0; t < m.triangleCount(); ++t) {
      const auto* v = &m.vertices[t * 3];
      Vec3 cross = glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
      ASSERT_GT(glm::length(cross), 1e-7f) << c.name << " has a degenerate triangle " << t;
      Vec3 centroid = (v[0].position + v[1].position + v[2].position) / 3.0f;
      Vec3 outward = c.shape == MeshShape::Plane ? Vec3(0, 1, 0) : centroid;
      EXPECT_LT(glm::dot(cross, outward), 0) << c.name << " triangle " << t;
      EXPECT_NEAR(glm::dot(v[0].normal, -glm::normalize(cross)), 1, 1e-4f) << c.name;
    }
  }
}

}  // namespace
}  // namespace engine
