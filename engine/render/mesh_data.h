#pragma once
// MeshData: the built-in low-poly meshes as triangle lists with flat face normals. Every
// triangle winds counter-clockwise when seen from outside on screen (the renderer culls the
// other side).

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/enum_table.h"
#include "engine/core/math.h"

namespace engine {

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane };
inline constexpr std::array kMeshShapes = {MeshShape::Box, MeshShape::Sphere, MeshShape::Capsule,
                                           MeshShape::Cylinder, MeshShape::Plane};

constexpr auto NamesOf(MeshShape) {
  return MakeEnumNames<MeshShape>("MeshShape", {{"box", MeshShape::Box},
                                                {"sphere", MeshShape::Sphere},
                                                {"capsule", MeshShape::Capsule},
                                                {"cylinder", MeshShape::Cylinder},
                                                {"plane", MeshShape::Plane}});
}

inline std::optional<MeshShape> MeshShapeFromName(std::string_view name) {
  return EnumFromName<MeshShape>(name);
}

struct MeshData {
  struct Vertex {
    Vec3 position;
    Vec3 normal;
  };
  std::vector<Vertex> vertices;  // three per triangle
  Vec3 boundsMin{0, 0, 0};
  Vec3 boundsMax{0, 0, 0};

  static const MeshData& Of(MeshShape shape);  // made once
  size_t triangleCount() const { return vertices.size() / 3; }
};

}  // namespace engine
