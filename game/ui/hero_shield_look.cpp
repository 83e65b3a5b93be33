/*
 * Recolours the hero's shield parts for the shop item in use. Wear is the one way in, from Init,
 * from the item message and from OnUpdate when the hero has changed. It first lets Capture record
 * the parts' own colours, then works out each new colour from those records, not from what is
 * drawn now, so repeated changes do not add up.
 */
#include "game/ui/hero_shield_look.h"

#include <algorithm>
#include <any>

#include "engine/core/scene_object.h"
#include "game/battle/player_ctrl.h"
#include "game/battle/shield.h"
#include "game/framework/send.h"
#include "game/logic/shop_mgr.h"
#include "game/ui/shop_item_look.h"

namespace game {
namespace {

// The weights add up to 1, so white gives 1 and black 0; Shade's division by 1 - faceLuma relies
// on this range.
float Luma(const engine::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace

void HeroShieldLook::Init() {
  world().KeepAcrossLoads(object());
  Send::RegisterMsg(SendType::UseItemChange,
                    BroadcastCallBack::Of<&HeroShieldLook::OnUseItemChange>(this));
  Wear(ShopMgr::Instance().UseItemId());
}

void HeroShieldLook::Clear() {
  Send::UnregisterMsg(SendType::UseItemChange,
                      BroadcastCallBack::Of<&HeroShieldLook::OnUseItemChange>(this));
}

void HeroShieldLook::OnUpdate() {
  // Catches a hero that a scene load brought in, since no message announces it here.
  if (PlayerCtrl::Existing() != hero_.get()) Wear(ShopMgr::Instance().UseItemId());
}

void HeroShieldLook::OnUseItemChange(Args& objs) { Wear(std::any_cast<int>(objs.at(0))); }

void HeroShieldLook::Capture() {
  PlayerCtrl* hero = PlayerCtrl::Existing();
  // The same hero is not captured twice: its drawers may already wear an item, and those colours
  // would be taken for the originals. A null hero goes on, so that the old parts are dropped.
  if (hero == hero_.get() && hero) return;
  hero_ = hero;
  parts_.clear();
  if (!hero) return;
  bool faceFound = false;
  for (engine::SceneObject* shield : {hero->shield.get(), hero->shield_run.get()}) {
    if (!shield) continue;
    for (engine::MeshDrawer* drawer : shield->GetInChildren<engine::MeshDrawer>(true)) {
      parts_.push_back({drawer, drawer->color});
      // The first drawer named "face" sets the reference shade for all parts.
      if (!faceFound && drawer->object().name() == "face") {
        face_ = drawer->color;
        faceFound = true;
      }
    }
  }
  if (engine::SceneObject* guard = hero->object().Find("line/guard"))
    for (engine::MeshDrawer* drawer : guard->GetInChildren<engine::MeshDrawer>(true))
      parts_.push_back({drawer, drawer->color});
  // Without a "face" the first part found serves as the reference.
  if (!faceFound && !parts_.empty()) face_ = parts_.front().original;
}

void HeroShieldLook::Paint(engine::MeshDrawer& drawer, const engine::Color& color) {
  bool flashing = false;
  // Both shields are told, since |= does not stop at the first true. A flashing shield keeps the
  // colour for the flash's end, so the drawer is left alone.
  for (engine::SceneObject* shield : {hero_->shield.get(), hero_->shield_run.get()})
    if (Shield* s = shield ? shield->Get<Shield>() : nullptr)
      flashing |= s->SetOwnColor(drawer, color);
  if (!flashing) drawer.color = color;
}

engine::Color HeroShieldLook::Shade(const engine::Color& original, const engine::Color& face,
                                    const engine::Color& item) {
  float faceLuma = Luma(face);
  // With a face of luma 0.5, a part of 0.25 gives k = 0.5 and half the item's colour; a part of
  // 0.75 gives k = 1.5 and t = 0.5, halfway from the item's colour to white. A black face gives k
  // = 1, the plain item colour.
  float k = faceLuma > 0 ? Luma(original) / faceLuma : 1;
  engine::Color out = item;
  if (k <= 1) {
    out.r = item.r * k;
    out.g = item.g * k;
    out.b = item.b * k;
  } else {
    // Brighter than the face: toward white, as far as the original was toward it.
    float t = faceLuma < 1 ? std::min((k - 1) * faceLuma / (1 - faceLuma), 1.0f) : 1.0f;
    out.r = item.r + (1 - item.r) * t;
    out.g = item.g + (1 - item.g) * t;
    out.b = item.b + (1 - item.b) * t;
  }
  out.a = original.a;
  return out;
}

void HeroShieldLook::Wear(int itemId) {
  Capture();
  bool ownLook = itemId == 0 || !ShopMgr::Instance().GetItemInfo(itemId);
  engine::Color item = ShopItemLook::Of(itemId).color;
  for (Part& part : parts_) {
    // A drawer may be gone since the capture.
    if (!part.drawer) continue;
    Paint(*part.drawer, ownLook ? part.original : Shade(part.original, face_, item));
  }
}

}  // namespace game
