#pragma once
// MeshDrawer: draws one built-in mesh at its object's pose, in one flat colour. Sizes are those
// of the unit meshes, scaled by the transform: box 1x1x1, sphere of diameter 1, capsule and
// cylinder 2 high and 1 across along Y, plane 1x1 on XZ facing up.

#include <optional>
#include <string>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/render/mesh_data.h"

namespace engine {

class Renderer;

class MeshDrawer : public Component {
 public:
  std::string mesh = "box";  // "box", "sphere", "capsule", "cylinder" or "plane"
  Color color{1, 1, 1, 1};
  bool castShadows = true;

  static void Describe(Fields<MeshDrawer>& f);

  // The shape named by `mesh`; nullopt (logged once per name) for a name that is none.
  std::optional<MeshShape> shape();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  Renderer* renderer_ = nullptr;
  size_t registration_ = 0;                  // place in the renderer's list
  std::optional<std::string> resolvedName_;  // the name `resolved_` was looked up for
  std::optional<MeshShape> resolved_;
};

}  // namespace engine
