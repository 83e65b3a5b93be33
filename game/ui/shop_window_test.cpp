// The shop screen: one cell per item, made once and kept; a tap on a cell chooses a usable item
// and nothing else; the close button closes the screen once however often it was opened; the
// detail panel shows an item's condition and unlocks it only when the condition holds.
#include "game/ui/shop_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/memory_prefs.h"
#include "engine/platform/prefs.h"
#include "game/logic/currency_mgr.h"
#include "game/logic/logic_test_kit.h"
#include "game/logic/shop_mgr.h"
#include "game/logic/task_mgr.h"
#include "game/ui/ui_test_stage.h"
#include "game/ui/window_mgr.h"

namespace game {
namespace {

using Lines = std::vector<std::string>;
using testkit::AddShop;

class ShopScreen : public ::testing::Test {
 protected:
  ShopScreen() {
    engine::Prefs::Use(ui.world(), std::make_unique<engine::MemoryPrefs>());
    RefShop::cacheMap.clear();
    RefTask::cacheMap.clear();
    AddShop(0, UnLockType::None, 0, "The classic shield");
    AddShop(1, UnLockType::Gold, 500, "Own {0} gold to unlock");
    AddShop(2, UnLockType::None, 0);
    AddShop(3, UnLockType::Gold, 3000, "Own {0} gold to unlock");
    AddShop(4, UnLockType::None, 0);
    CurrencyMgr::Instance().Init();
    shop.Init();
    TaskMgr::Instance().Init();
  }
  ShopWindow* Open() {
    WindowMgr::Instance().OpenWindow("ShopWindow");
    ui.stage().Tick(30);  // past the opening animation
    return ShopWindow::Instance();
  }
  void Close() {
    WindowMgr::Instance().CloseWindow("ShopWindow");
    ui.stage().Tick(30);
  }
  ShopItemInfo& Item(int id) { return *shop.GetItemInfo(id); }
  static bool Shown(const engine::SceneObject& o) { return o.activeInHierarchy(); }

  UiTestStage ui;
  ShopMgr& shop = ShopMgr::Instance();
};

TEST_F(ShopScreen, CellsAreMadeOnceInListOrderAndSurplusCellsAreOnlyHidden) {
  ShopWindow* screen = Open();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->hasOpen);
  EXPECT_FALSE(screen->itemTemplate->activeSelf());
  ASSERT_EQ(screen->itemProxyList.size(), 5u);
  EXPECT_EQ(screen->transListParent->childCount(), 6u);  // the template and five cells
  std::set<std::pair<float, float>> places;
  for (size_t i = 0; i < 5; ++i) {
    ShopItemView& cell = *screen->itemProxyList[i];
    EXPECT_EQ(cell.shopItemInfo, shop.itemInfoList[i].get());
    EXPECT_TRUE(Shown(*cell.itemGo));
    EXPECT_EQ(cell.itemGo->parent(), screen->transListParent.get());
    engine::Vec2 at = ui.ScreenCentre(*cell.itemGo);
    places.insert({at.x, at.y});
  }
  EXPECT_EQ(places.size(), 5u) << "no two cells on the same spot";

  Close();
  shop.itemInfoList.resize(3);
  screen = Open();
  ASSERT_EQ(screen->itemProxyList.size(), 5u);
  EXPECT_EQ(screen->transListParent->childCount(), 6u);
  for (size_t i = 0; i < 5; ++i)
    EXPECT_EQ(Shown(*screen->itemProxyList[i]->itemGo), i < 3) << "cell " << i;
  EXPECT_EQ(screen->itemProxyList[3]->shopItemInfo, nullptr);
  EXPECT_EQ(ui.stage().log().Texts(engine::LogLevel::Error), Lines{});
}

TEST_F(ShopScreen, ReopeningKeepsOneCloseListenerAndOneTapClosesOnce) {
  ShopWindow* screen = Open();
  Close();
  Open();
  EXPECT_EQ(screen->btnClose->clickListenerCount(), 1u);
  EXPECT_EQ(Send::Instance().broadcastTable[SendType::UnLockItemSuccess].size(), 1u);
  EXPECT_EQ(Send::Instance().broadcastTable[SendType::UseItemChange].size(), 1u);

  ui.Tap(screen->btnClose->object());
  EXPECT_FALSE(screen->hasOpen);
  EXPECT_TRUE(WindowMgr::Instance().openList.empty());
  ui.stage().Tick(30);
  EXPECT_FALSE(Shown(screen->object()));
  EXPECT_EQ(screen->btnClose->clickListenerCount(), 0u);
  EXPECT_EQ(Send::Instance().broadcastTable[SendType::UnLockItemSuccess].size(), 0u);
}

TEST_F(ShopScreen, AClosedScreenIgnoresChangesAndCatchesUpAtTheNextOpening) {
  ShopWindow* screen = Open();
  Close();
  AddShop(5, UnLockType::None, 0);
  shop.InitList();
  Item(5).UnLock();  // sends UnLockItemSuccess while the screen is closed
  EXPECT_EQ(screen->itemProxyList.size(), 5u);
  Open();
  EXPECT_EQ(screen->itemProxyList.size(), 6u);
  EXPECT_EQ(screen->itemProxyList[5]->shopItemInfo, &Item(5));
}

TEST_F(ShopScreen, OnlyAUsableItemIsChosenByATapAndTheChoiceCanGoBack) {
  Item(2).UnLock();
  testkit::BusRecorder bus{SendType::UseItemChange};
  ShopWindow* screen = Open();
  auto cell = [&](int id) -> engine::SceneObject& {
    return *screen->itemProxyList[static_cast<size_t>(id)]->itemGo;
  };
  ui.Tap(cell(1));  // locked
  ui.Tap(cell(0));  // already in use
  EXPECT_TRUE(bus.lines.empty());
  EXPECT_EQ(shop.UseItemId(), 0);

  ui.Tap(cell(2));
  EXPECT_EQ(bus.lines, Lines{"UseItemChange 2"});
  EXPECT_EQ(shop.UseItemId(), 2);
  EXPECT_EQ(Item(2).itemState, ShopItemState::InUse);
  // Item 0 was never unlocked: once it is no longer in use it is locked again.
  EXPECT_EQ(Item(0).itemState, ShopItemState::Lock);

  Item(0).UnLock();
  ui.Tap(cell(0));  // the first choice can be chosen again
  EXPECT_EQ(shop.UseItemId(), 0);
  EXPECT_EQ(Item(0).itemState, ShopItemState::InUse);
  EXPECT_EQ(Item(2).itemState, ShopItemState::CanUse);
}

TEST_F(ShopScreen, TheDetailPanelUnlocksOnlyWhenTheConditionHolds) {
  ShopWindow* screen = Open();
  ASSERT_NE(screen->itemInfoView, nullptr);
  ItemInfoView& info = *screen->itemInfoView;
  EXPECT_FALSE(Shown(*info.go));

  CurrencyMgr::Instance().SetGold(120);
  info.OpenInfo(&Item(1));
  ui.stage().Tick();
  EXPECT_TRUE(Shown(*info.go));
  EXPECT_EQ(info.txtDesc->text, "Own 500 gold to unlock");
  EXPECT_EQ(info.txtProgress->text, "<color=#FF0000>120</color>/500");
  ASSERT_TRUE(Shown(info.btnUnLock->object()));

  CurrencyMgr::Instance().SetGold(499);  // still short; the texts were made at opening
  ui.Tap(info.btnUnLock->object());
  EXPECT_TRUE(Shown(*info.go));
  EXPECT_EQ(info.txtProgress->text, "<color=#FF0000>120</color>/500");
  EXPECT_EQ(Item(1).itemState, ShopItemState::Lock);

  CurrencyMgr::Instance().SetGold(500);
  ui.Tap(info.btnUnLock->object());
  EXPECT_FALSE(Shown(*info.go));
  EXPECT_EQ(Item(1).itemState, ShopItemState::CanUse);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 500);

  info.OpenInfo(&Item(1));  // usable now: no unlock button
  EXPECT_FALSE(Shown(info.btnUnLock->object()));
  EXPECT_EQ(info.txtProgress->text, "<color=#00FF00>500</color>/500");
  ui.stage().Tick();
  ui.Tap(info.btnClose->object());
  EXPECT_FALSE(Shown(*info.go));
  EXPECT_TRUE(screen->hasOpen);
}

}  // namespace
}  // namespace game
