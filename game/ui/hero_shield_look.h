#pragma once
// HeroShieldLook: the hero's shields wear the shop item in use (ShopMgr.UseItemId), from boot
// and from the moment another is chosen (SendType::UseItemChange). The shield's face takes the
// item's colour as its shop cell shows it; its rim and boss keep their shade of it, and so does
// the guard drawn on the ground in front of the raised shield. The shields are told the colours,
// so that a hit's flash ends in them. Item 0, and
// an id that no shop row has, wear the shields as the level made them. A restart keeps the look:
// it is never reset with the hero. It lives on an object of its World, kept across scene loads,
// and dresses a hero that a scene load brings in the same way.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_drawer.h"
#include "game/framework/broadcast_call_back.h"
#include "game/framework/singleton_component.h"

namespace game {

class PlayerCtrl;

class HeroShieldLook : public SingletonComponent<HeroShieldLook> {
 public:
  // Registers the handler and dresses the hero in the item in use.
  void Init();
  void Clear();
  void OnUpdate() override;
  // objs[0]: the item now in use (int).
  void OnUseItemChange(Args& objs);
  void Wear(int itemId);

  // The colour a shield part drawn `original` takes for an item whose colour is `item`, when
  // the shield's face was drawn `face`.
  static engine::Color Shade(const engine::Color& original, const engine::Color& face,
                             const engine::Color& item);

 private:
  struct Part {
    engine::Ref<engine::MeshDrawer> drawer;
    engine::Color original;
  };
  // Finds the hero's shield parts and their own colours, once per hero.
  void Capture();
  void Paint(engine::MeshDrawer& drawer, const engine::Color& color);

  engine::Ref<PlayerCtrl> hero_;
  std::vector<Part> parts_;
  engine::Color face_{1, 1, 1, 1};
};

}  // namespace game
