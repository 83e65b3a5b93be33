#pragma once
// ShopMgr: one ShopItemInfo per row of the shop table, in row order; the stored item in use
// ("UseItemID"); unlocks asked for by the screens (SendType::TryUnLockItem) and unlocks of the
// items that name a task when it completes (SendType::TaskComplete).

#include <memory>
#include <vector>

#include "game/framework/broadcast_call_back.h"
#include "game/framework/singleton.h"
#include "game/logic/shop_item_info.h"

namespace game {

class ShopMgr : public Singleton<ShopMgr> {
 public:
  static constexpr const char* USE_ITEM_ID = "UseItemID";

  std::vector<std::unique_ptr<ShopItemInfo>> itemInfoList;

  // Registers the TaskComplete handler, which must precede TaskMgr::Init at boot.
  void Init();
  void Clear();
  void InitList();

  // Read from the store at every call.
  int UseItemId() const;
  // Stores the id and sends SendType::UseItemChange [id]; item states stay as they are.
  void SetUseItemId(int value);

  // objs[0]: the item id (int).
  void OnUnLockItem(Args& objs);
  void TryUnLockItem(int itemId);
  ShopItemInfo* GetItemInfo(int itemId);
  // objs[0]: the task id (int).
  void OnTaskComplete(Args& objs);
  bool HasNewItem() const;
};

}  // namespace game
