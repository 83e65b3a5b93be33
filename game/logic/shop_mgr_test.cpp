/*
 * Drives the shop through its real message handlers, with table rows added by each test before
 * Boot and results read from item states, the stored keys, the log and the recorded messages. The
 * rows must exist first because Boot builds the items from the table. Several tests check the
 * exact list of messages, which also proves that a refused request sent none.
 */
#include "game/logic/shop_mgr.h"

#include "game/logic/currency_mgr.h"
#include "game/logic/logic_test_kit.h"
#include "game/logic/task_mgr.h"

namespace game {
namespace {

using engine::LogLevel;
using Lines = std::vector<std::string>;
using testkit::AddShop;
using testkit::AddTask;

class ShopMgrTest : public testkit::LogicTest {
 protected:
  // The boot's order: gold, shop, tasks.
  void Boot() {
    CurrencyMgr::Instance().Init();
    shop_.Init();
    TaskMgr::Instance().Init();
  }
  // Dereferences without a check, so the id must belong to a row added before Boot.
  ShopItemInfo& Item(int id) { return *shop_.GetItemInfo(id); }
  void SetGold(int gold) { CurrencyMgr::Instance().SetGold(gold); }

  testkit::BusRecorder bus_{SendType::UnLockItemSuccess, SendType::TryUnLockItem,
                            SendType::UseItemChange};
  ShopMgr& shop_ = ShopMgr::Instance();
};

TEST_F(ShopMgrTest, AFreshInstallUsesItemZeroAndLocksTheRest) {
  AddShop(0, UnLockType::None, 0);
  AddShop(1, UnLockType::Gold, 500);
  AddShop(2, UnLockType::None, 0);
  Boot();
  EXPECT_EQ(Item(0).itemState, ShopItemState::InUse);
  EXPECT_EQ(Item(1).itemState, ShopItemState::Lock);
  // A condition of None still takes a request: item 2 is free, yet locked until someone asks for
  // it.
  EXPECT_EQ(Item(2).itemState, ShopItemState::Lock);
  // Item 0 is in use only through the default id, and no unlock is written for it at boot.
  EXPECT_FALSE(prefs().HasKey("UnLockItemId0"));
}

TEST_F(ShopMgrTest, AGoldItemUnlocksAtExactlyItsPriceAndCostsNothing) {
  AddShop(1, UnLockType::Gold, 500);
  Boot();
  SetGold(499);
  // 499 is below 500, so the item refuses by itself and sends nothing; the message list at the end
  // therefore holds a single TryUnLockItem.
  EXPECT_EQ(Item(1).TryUnLockItem(), UnLockItemResult::Fail);
  SetGold(500);
  EXPECT_EQ(Item(1).TryUnLockItem(), UnLockItemResult::Success);
  EXPECT_EQ(Item(1).itemState, ShopItemState::CanUse);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 500);
  EXPECT_EQ(prefs().GetInt("UnLockItemId1", 0), 1);
  EXPECT_EQ(Item(1).TryUnLockItem(), UnLockItemResult::Unlocked);
  EXPECT_EQ(bus_.lines, (Lines{"TryUnLockItem 1", "UnLockItemSuccess CanUse"}));
}

TEST_F(ShopMgrTest, AFreeItemUnlocksOnRequestAndTheItemInUseNeedsNoUnlock) {
  AddShop(0, UnLockType::Gold, 9000);
  AddShop(3, UnLockType::None, 0);
  Boot();
  // The state is looked at before the condition, so an item in use answers Unlocked although its
  // 9000 gold are not there.
  EXPECT_EQ(Item(0).TryUnLockItem(), UnLockItemResult::Unlocked);
  EXPECT_EQ(Item(3).TryUnLockItem(), UnLockItemResult::Success);
  // This also stores the unlock of item 0, which was in use without one, but sends no
  // UnLockItemSuccess for it.
  shop_.SetUseItemId(3);
  EXPECT_EQ(Item(3).itemState, ShopItemState::CanUse);  // states wait for the next refresh
  Item(3).UnLock();                                     // unlocking the item in use announces InUse
  EXPECT_EQ(bus_.lines, (Lines{"TryUnLockItem 3", "UnLockItemSuccess CanUse", "UseItemChange 3",
                               "UnLockItemSuccess InUse"}));
}

TEST_F(ShopMgrTest, ACompletedTaskUnlocksEveryItemNamingItAlsoDuringTheBoot) {
  AddTask(7, TaskType::SignInDay, 2);
  AddShop(1, UnLockType::Task, 7);
  // Its price equals the task id 7 on purpose: the match on Param must count for items of type
  // Task alone.
  AddShop(2, UnLockType::Gold, 7);
  AddShop(3, UnLockType::Task, 7);
  prefs().SetInt("SignInDay", 2);  // met before this start
  Boot();
  // One line each for items 1 and 3, and no TryUnLockItem, since a completed task calls UnLock
  // directly.
  EXPECT_EQ(bus_.lines, (Lines{"UnLockItemSuccess CanUse", "UnLockItemSuccess CanUse"}));
  EXPECT_EQ(Item(1).itemState, ShopItemState::CanUse);
  EXPECT_EQ(Item(2).itemState, ShopItemState::Lock);
  EXPECT_EQ(Item(3).itemState, ShopItemState::CanUse);

  bus_.lines.clear();
  // InitList alone rebuilds the items from the store without registering the handlers a second
  // time.
  ShopMgr::Instance().InitList();  // the start after: stored unlocks, nothing sent
  TaskMgr::Instance().InitList();
  EXPECT_EQ(Item(3).itemState, ShopItemState::CanUse);
  EXPECT_TRUE(bus_.lines.empty());
}

TEST_F(ShopMgrTest, TheShopChecksARequestAgain) {
  AddShop(1, UnLockType::Gold, 100);
  Boot();
  // Sent past ShopItemInfo::TryUnLockItem, so the shop itself has to meet an id without a row and
  // then a price of 100 that is not covered.
  Send::SendMsg(SendType::TryUnLockItem, {9});
  Send::SendMsg(SendType::TryUnLockItem, {1});
  EXPECT_EQ(log().Texts(LogLevel::Error), (Lines{"iteminfo is null:9", "Condition is Fail:1"}));
  EXPECT_EQ(Item(1).itemState, ShopItemState::Lock);
  // The handler casts the argument to int exactly; a float is not converted, and the exception
  // reaches the sender.
  EXPECT_THROW(Send::SendMsg(SendType::TryUnLockItem, {1.0f}), std::bad_any_cast);
}

TEST_F(ShopMgrTest, DescriptionsAndProgressTexts) {
  AddTask(5, TaskType::BestScore, 300);
  AddShop(0, UnLockType::None, 0, "The {0} classic");
  AddShop(1, UnLockType::Gold, 300, "Own {0} gold");
  AddShop(2, UnLockType::Task, 5, "Score {0}");
  AddShop(3, UnLockType::Gold, 100, "Own {1} gold");  // a table fault: no such argument
  AddShop(4, UnLockType::Task, 77, "Task {0}");       // names no task
  Boot();
  SetGold(120);
  prefs().SetInt("BestScore", 300);
  Send::SendMsg(SendType::TaskValueChange, {TaskType::BestScore});
  // Drops whatever the boot logged, so that the emptiness check below speaks for the valid texts
  // alone.
  log().Clear();

  // A None item returns its text unformatted, which is why the braces survive.
  EXPECT_EQ(Item(0).GetDesc(), "The {0} classic");
  EXPECT_EQ(Item(1).GetDesc(), "Own 300 gold");
  EXPECT_EQ(Item(2).GetDesc(), "Score 300");
  EXPECT_EQ(Item(0).GetProgress(), "");
  EXPECT_EQ(Item(1).GetProgress(), "<color=#FF0000>120</color>/300");
  // The current amount is not capped at the target. The faulty description of this item plays no
  // part, as the progress text has a format of its own.
  EXPECT_EQ(Item(3).GetProgress(), "<color=#00FF00>120</color>/100");
  EXPECT_EQ(Item(2).GetProgress(), "<color=#00FF00>300</color>/300");
  EXPECT_TRUE(log().lines().empty());

  EXPECT_EQ(Item(3).GetDesc(), "Own {1} gold");
  ASSERT_EQ(log().Count(LogLevel::Error), 1u);
  // Only the start of the line is compared, because the rest is the formatting library's own
  // wording.
  EXPECT_EQ(log().Texts(LogLevel::Error)[0].rfind("malformed format text \"Own {1} gold\"", 0), 0u);
  log().Clear();
  EXPECT_EQ(Item(4).GetDesc(), "");
  EXPECT_EQ(Item(4).GetProgress(), "");
  // GetDesc looks the id up in the table and gives the first line. GetProgress gives the other
  // two: one while testing the condition, one for the missing task itself.
  EXPECT_EQ(log().Texts(LogLevel::Error),
            (Lines{"error RefTask key:77", "taskinfo is null:77", "taskinfo is null:77"}));
}

TEST_F(ShopMgrTest, AnUnlockTypeOutsideTheEnumerationIsLoggedAndNeverMet) {
  AddShop(1, static_cast<UnLockType>(7), 0, "x");
  Boot();
  EXPECT_FALSE(Item(1).CanUnLock());
  EXPECT_EQ(Item(1).TryUnLockItem(), UnLockItemResult::Fail);
  EXPECT_EQ(Item(1).GetDesc(), "");
  EXPECT_EQ(Item(1).GetProgress(), "");
  // One each from CanUnLock, TryUnLockItem and GetDesc, and two from GetProgress.
  EXPECT_EQ(log().Count(LogLevel::Error), 5u);  // GetProgress checks the condition first
  EXPECT_TRUE(log().Has(LogLevel::Error, "not define type:7"));
}

TEST_F(ShopMgrTest, EveryUsableItemIsNewUntilItsFlagSaysOtherwise) {
  AddShop(0, UnLockType::None, 0);
  AddShop(1, UnLockType::None, 0);
  AddShop(2, UnLockType::None, 0);
  Boot();
  EXPECT_FALSE(shop_.HasNewItem());  // in use and locked items are not new
  Item(1).UnLock();
  EXPECT_TRUE(Item(1).HasNewItem());
  EXPECT_TRUE(shop_.HasNewItem());
  // Item 1 is the only usable one, so clearing its flag changes the answer for the whole shop.
  prefs().SetInt("NewItemId1", 0);
  EXPECT_FALSE(shop_.HasNewItem());
}

}  // namespace
}  // namespace game
