#pragma once
// Shield: on each of the hero's shield objects. A struck shield gives a short position shake; a
// strike during a running shake does not restart it. The shake is kept and started again on
// each strike. Every strike also flashes bright for a moment the shield's meshes and, on the
// hero that carries it, the ring under its feet and the guard in front of it (its children
// "ring" and "line/guard"): seen from above the shield itself is a thin edge, and a hit must read
// at phone size.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_drawer.h"
#include "engine/tween/tweens.h"

namespace game {

class Shield : public engine::Component {
 public:
  static constexpr float kFlashTime = 0.15f;

  bool isShake = false;

  void OnCreate() override;
  void OnUpdate() override;
  // The shield drawn in its own colours again.
  void OnDisable() override;
  // Called by a bullet on the shield it struck.
  void ShakePostion();
  // The colour `drawer`, one of the meshes this shield flashes, is drawn in when it does not
  // flash (the shop's item in use). Returns whether it is flashing now: a flash ends in the new
  // colour.
  bool SetOwnColor(engine::MeshDrawer& drawer, const engine::Color& color);

 private:
  void Flash(bool on);
  void AddLooks(engine::SceneObject& part);

  engine::ReusableShake shake_;  // one per shield: a strike's shake allocates nothing
  struct Look {
    engine::Ref<engine::MeshDrawer> drawer;
    engine::Color color;
  };
  std::vector<Look> looks_;  // the shield's meshes and their own colours
  float flashLeft_ = 0;
};

}  // namespace game
