#pragma once
// ShopMgr: one ShopItemInfo per row of the shop table, in row order; the stored item in use
// ("UseItemID"); unlocks asked for by the screens (SendType::TryUnLockItem) and unlocks of the
// items that name a task when it completes (SendType::TaskComplete).

#include <memory>
#include <vector>

#include "engine/platform/prefs.h"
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
  // Stores the id and sends SendType::UseItemChange [id]; item states stay as they are. The item
  // left keeps being the player's: when it was in use without ever being unlocked (the free item
  // 0 of a fresh install) its unlock is stored in the same commit. False, with nothing sent,
  // when the choice could not be stored.
  bool SetUseItemId(int value);

  // objs[0]: the item id (int).
  void OnUnLockItem(Args& objs);
  void TryUnLockItem(int itemId);
  ShopItemInfo* GetItemInfo(int itemId);
  // objs[0]: the task id (int).
  void OnTaskComplete(Args& objs);
  // Adds to `batch` the unlocks of the Task items naming `taskId` that are not stored yet.
  void AddTaskUnlocks(int taskId, engine::PrefsBatch& batch) const;
  // At boot, once the tasks are read: unlocks every Task item whose task is complete, which
  // mends a save from a run killed between the two and a table that gained such a row.
  void UnLockFinishedTasks();
  bool HasNewItem() const;
};

}  // namespace game
