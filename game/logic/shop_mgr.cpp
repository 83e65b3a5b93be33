/*
 * Holds the shop's items in memory and carries unlocks between messages, the store and the items.
 * Requests and completed tasks both end in ShopItemInfo::UnLock, but only a request has its
 * condition tested here. AddTaskUnlocks puts a task's unlocks into the caller's batch; once that
 * is committed, OnTaskComplete finds the flags stored and merely refreshes and announces the
 * items.
 */
#include "game/logic/shop_mgr.h"

#include <any>
#include <string>

#include "engine/core/log.h"
#include "game/framework/send.h"
#include "game/logic/local_save.h"
#include "game/logic/task_mgr.h"

namespace game {

void ShopMgr::Init() {
  InitList();
  Send::RegisterMsg(SendType::TryUnLockItem, BroadcastCallBack::Of<&ShopMgr::OnUnLockItem>(this));
  Send::RegisterMsg(SendType::TaskComplete, BroadcastCallBack::Of<&ShopMgr::OnTaskComplete>(this));
}

void ShopMgr::Clear() {
  Send::UnregisterMsg(SendType::TryUnLockItem, BroadcastCallBack::Of<&ShopMgr::OnUnLockItem>(this));
  Send::UnregisterMsg(SendType::TaskComplete,
                      BroadcastCallBack::Of<&ShopMgr::OnTaskComplete>(this));
}

void ShopMgr::InitList() {
  // Destroys the old items, so a pointer taken from GetItemInfo before this call must not be used
  // after it.
  itemInfoList.clear();
  for (auto& [id, ref] : RefShop::cacheMap)
    itemInfoList.push_back(std::make_unique<ShopItemInfo>(ref));
}

int ShopMgr::UseItemId() const { return LocalSave::GetInt(USE_ITEM_ID, 0); }

bool ShopMgr::SetUseItemId(int value) {
  engine::PrefsBatch batch;
  batch.SetInt(USE_ITEM_ID, value);
  // Looked up before the commit, while the store still names the previous item. On a fresh install
  // that is item 0, so choosing 3 writes item 0's unlock along with the id 3; choosing 0 again
  // adds no unlock.
  ShopItemInfo* left = GetItemInfo(UseItemId());
  if (left && left->refShop->ItemId != value && !left->StoredUnlocked())
    LocalSave::SetBool(batch, left->UnlockKey(), true);
  if (!LocalSave::Commit(batch)) return false;
  Send::SendMsg(SendType::UseItemChange, {value});
  return true;
}

void ShopMgr::OnUnLockItem(Args& objs) { TryUnLockItem(std::any_cast<int>(objs.at(0))); }

void ShopMgr::TryUnLockItem(int itemId) {
  ShopItemInfo* item = GetItemInfo(itemId);
  if (!item) {
    engine::Log::Error("iteminfo is null:" + std::to_string(itemId));
    return;
  }
  if (!item->CanUnLock()) {
    engine::Log::Error("Condition is Fail:" + std::to_string(itemId));
    return;
  }
  item->UnLock();
}

ShopItemInfo* ShopMgr::GetItemInfo(int itemId) {
  for (auto& item : itemInfoList)
    if (item->refShop->ItemId == itemId) return item.get();
  return nullptr;
}

void ShopMgr::OnTaskComplete(Args& objs) {
  int taskId = std::any_cast<int>(objs.at(0));
  for (auto& item : itemInfoList)
    if (item->refShop->UnLockType == UnLockType::Task && item->refShop->Param == taskId)
      item->UnLock();
}

void ShopMgr::AddTaskUnlocks(int taskId, engine::PrefsBatch& batch) const {
  for (auto& item : itemInfoList)
    if (item->refShop->UnLockType == UnLockType::Task && item->refShop->Param == taskId &&
        !item->StoredUnlocked())
      LocalSave::SetBool(batch, item->UnlockKey(), true);
}

void ShopMgr::UnLockFinishedTasks() {
  for (auto& item : itemInfoList) {
    // Skipping stored unlocks keeps a boot with nothing to mend free of UnLockItemSuccess
    // messages.
    if (item->refShop->UnLockType != UnLockType::Task || item->StoredUnlocked()) continue;
    TaskInfo* task = TaskMgr::Instance().GetTaskInfo(item->refShop->Param);
    if (task && task->taskState == TaskState::Complete) item->UnLock();
  }
}

bool ShopMgr::HasNewItem() const {
  for (auto& item : itemInfoList)
    if (item->HasNewItem()) return true;
  return false;
}

}  // namespace game
