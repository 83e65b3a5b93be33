#pragma once
// ShopItemInfo: one item of the shop table. It is unlocked for good ("UnLockItemId" + id) on
// request when its condition holds (enough gold, a finished task, or none), or when the task it
// names completes; the item whose id is the stored item in use is InUse, unlocked or not.

#include <memory>
#include <string>

#include "game/logic/shop_item_state.h"
#include "game/refdata/ref_shop.h"

namespace game {

class ShopItemInfo {
 public:
  static constexpr const char* UNLOCK_KEY = "UnLockItemId";
  static constexpr const char* NEW_ITEM_KEY = "NewItemId";

  explicit ShopItemInfo(std::shared_ptr<RefShop> refShop);

  std::shared_ptr<RefShop> refShop;
  ShopItemState itemState = ShopItemState::Lock;

  void Refresh();
  // Stores the unlock (unless the store holds it already), refreshes and sends
  // SendType::UnLockItemSuccess [new state]; checks and spends nothing. False, with the item
  // still locked and nothing sent, when the unlock could not be stored.
  bool UnLock();
  // Whether the store holds this item's unlock.
  bool StoredUnlocked() const;
  std::string UnlockKey() const { return Key(UNLOCK_KEY); }
  bool HasNewItem() const;
  bool CanUnLock() const;
  // Unlocked when not locked; Fail when the condition does not hold; otherwise asks the shop
  // (SendType::TryUnLockItem [id]), which unlocks the item inside that send, and gives Success,
  // or Fail when the item is locked still (the unlock could not be stored).
  UnLockItemResult TryUnLockItem();
  std::string GetDesc() const;
  // "<color=#00FF00>current</color>/target", red instead of green while the condition fails.
  std::string GetProgress() const;

 private:
  std::string Key(const char* prefix) const;
};

}  // namespace game
