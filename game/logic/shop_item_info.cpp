/*
 * Derives one shop item's state from two stored values, its own unlock flag and the id of the item
 * in use, and words its unlock condition for the screens. A request starts in TryUnLockItem and
 * travels as a message to ShopMgr, which tests CanUnLock again and calls UnLock on this same
 * object. The answer to the caller is then read off itemState. That field is a cached result of
 * Refresh, which runs at construction and in UnLock, so a later change of the item in use does not
 * show in it by itself.
 */
#include "game/logic/shop_item_info.h"

#include "engine/core/log.h"
#include "game/framework/send.h"
#include "game/logic/currency_mgr.h"
#include "game/logic/local_save.h"
#include "game/logic/shop_mgr.h"
#include "game/logic/table_text.h"
#include "game/logic/task_mgr.h"
#include "game/refdata/ref_task.h"

namespace game {
namespace {

void LogUndefinedType(UnLockType type) { engine::Log::Error("not define type:" + EnumText(type)); }

}  // namespace

ShopItemInfo::ShopItemInfo(std::shared_ptr<RefShop> ref) : refShop(std::move(ref)) { Refresh(); }

std::string ShopItemInfo::Key(const char* prefix) const {
  return LocalSave::ComposedKey(prefix, refShop->ItemId);
}

bool ShopItemInfo::StoredUnlocked() const { return LocalSave::GetBool(Key(UNLOCK_KEY), false); }

void ShopItemInfo::Refresh() {
  itemState = StoredUnlocked() ? ShopItemState::CanUse : ShopItemState::Lock;
  // Comes second so that being in use outranks the flag: with nothing stored, item 0 is first set
  // to Lock and then to InUse, because the stored id defaults to 0.
  if (ShopMgr::Instance().UseItemId() == refShop->ItemId) itemState = ShopItemState::InUse;
}

bool ShopItemInfo::UnLock() {
  // A task's completion stores the unlocks of its items in the same commit.
  if (!StoredUnlocked() && !LocalSave::SetBool(Key(UNLOCK_KEY), true)) return false;
  Refresh();
  Send::SendMsg(SendType::UnLockItemSuccess, {itemState});
  return true;
}

bool ShopItemInfo::HasNewItem() const {
  if (itemState != ShopItemState::CanUse) return false;
  // The default is true, so an item counts as new from its unlock until false is stored under this
  // key.
  return LocalSave::GetBool(Key(NEW_ITEM_KEY), true);
}

bool ShopItemInfo::CanUnLock() const {
  switch (refShop->UnLockType) {
    case UnLockType::None:
      return true;
    case UnLockType::Gold:
      return CurrencyMgr::Instance().Gold() >= refShop->Param;
    case UnLockType::Task:
      return TaskMgr::Instance().TaskHasComplete(refShop->Param);
  }
  LogUndefinedType(refShop->UnLockType);
  return false;
}

UnLockItemResult ShopItemInfo::TryUnLockItem() {
  // InUse ends here too, even for an item whose own unlock was never stored.
  if (itemState != ShopItemState::Lock) return UnLockItemResult::Unlocked;
  if (!CanUnLock()) return UnLockItemResult::Fail;
  Send::SendMsg(SendType::TryUnLockItem, {refShop->ItemId});
  // Still locked: the shop could not store the unlock.
  return itemState == ShopItemState::Lock ? UnLockItemResult::Fail : UnLockItemResult::Success;
}

std::string ShopItemInfo::GetDesc() const {
  switch (refShop->UnLockType) {
    case UnLockType::None:
      return refShop->Desc;
    case UnLockType::Gold:
      return TableText::Format(refShop->Desc, refShop->Param);
    case UnLockType::Task: {
      // GetRef reports a task id the table lacks; without its target there is nothing to show.
      std::shared_ptr<RefTask> task = RefTask::GetRef(refShop->Param);
      return task ? TableText::Format(refShop->Desc, task->Condition) : "";
    }
  }
  LogUndefinedType(refShop->UnLockType);
  return "";
}

std::string ShopItemInfo::GetProgress() const {
  // Runs before the switch, so a type outside the enumeration is logged twice, here and in the
  // default branch. The colour follows this answer, not a comparison of the two numbers printed.
  bool met = CanUnLock();
  int current = 0;
  int target = 0;
  switch (refShop->UnLockType) {
    case UnLockType::Task: {
      TaskInfo* task = TaskMgr::Instance().GetTaskInfo(refShop->Param);
      if (!task) {
        engine::Log::Error("taskinfo is null:" + std::to_string(refShop->Param));
        return "";
      }
      current = task->CurValue();
      target = task->refTask->Condition;
      break;
    }
    case UnLockType::Gold:
      current = CurrencyMgr::Instance().Gold();
      target = refShop->Param;
      break;
    case UnLockType::None:
      return "";
    default:
      LogUndefinedType(refShop->UnLockType);
      return "";
  }
  if (met) return fmt::format("<color=#00FF00>{0}</color>/{1}", current, target);
  return fmt::format("<color=#FF0000>{0}</color>/{1}", current, target);
}

}  // namespace game
