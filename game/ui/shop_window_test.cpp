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
#include "engine/ui/ui_system.h"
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
  ui.Tap(cell(0));  // already in use
  ui.Tap(cell(1));  // locked: opens the detail panel, chooses nothing
  EXPECT_TRUE(bus.lines.empty());
  EXPECT_EQ(shop.UseItemId(), 0);
  ASSERT_TRUE(Shown(*screen->itemInfoView->go));
  ui.Tap(screen->itemInfoView->btnClose->object());

  ui.Tap(cell(2));
  EXPECT_EQ(bus.lines, Lines{"UseItemChange 2"});
  EXPECT_EQ(shop.UseItemId(), 2);
  EXPECT_EQ(Item(2).itemState, ShopItemState::InUse);
  // Item 0 was in use without an unlock of its own; leaving it stored the unlock, so it can be
  // chosen again.
  EXPECT_EQ(Item(0).itemState, ShopItemState::CanUse);

  ui.Tap(cell(0));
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

// The way a player unlocks an item: a tap on its locked cell opens the panel with its condition;
// with enough gold the unlock button unlocks it and the cell shows it usable.
TEST_F(ShopScreen, ATapOnALockedCellOpensItsPanelAndTheCellsShowLookAndState) {
  CurrencyMgr::Instance().SetGold(800);
  ShopWindow* screen = Open();
  auto& cells = screen->itemProxyList;
  EXPECT_EQ(cells[0]->txtState->text, "IN USE");
  EXPECT_EQ(cells[1]->txtState->text, "LOCKED");
  EXPECT_EQ(cells[0]->txtName->text, "CLASSIC");
  EXPECT_EQ(cells[1]->txtName->text, "EMBER");
  std::set<std::vector<float>> colours;
  for (auto& cell : cells)
    colours.insert({cell->imgIcon->color.r, cell->imgIcon->color.g, cell->imgIcon->color.b});
  EXPECT_EQ(colours.size(), cells.size()) << "each item has a colour of its own";

  ItemInfoView& info = *screen->itemInfoView;
  ui.Tap(*cells[1]->itemGo);
  ui.stage().Tick();
  ASSERT_TRUE(Shown(*info.go));
  EXPECT_EQ(info.itemInfo, &Item(1));
  EXPECT_EQ(info.txtDesc->text, "Own 500 gold to unlock");
  EXPECT_EQ(info.txtProgress->text, "<color=#00FF00>800</color>/500");
  ui.Tap(info.btnUnLock->object());
  EXPECT_FALSE(Shown(*info.go));
  EXPECT_EQ(cells[1]->txtState->text, "TAP TO USE");
  ui.Tap(*cells[1]->itemGo);
  EXPECT_EQ(shop.UseItemId(), 1);
  EXPECT_EQ(cells[1]->txtState->text, "IN USE");
  EXPECT_EQ(cells[0]->txtState->text, "TAP TO USE");
}

// More items than the list holds at full size: the cells shrink together, and every one lies
// inside the list and on the screen.
TEST_F(ShopScreen, ALongListShrinksToFitAndNoCellIsOffScreen) {
  for (int id = 5; id < 24; ++id) AddShop(id, UnLockType::Gold, 100 * id);
  shop.InitList();
  ShopWindow* screen = Open();
  engine::UiBox list;
  ASSERT_TRUE(engine::UiSystem::BoxOf(*screen->transListParent, list));
  ASSERT_EQ(screen->itemProxyList.size(), 24u);
  for (auto& cell : screen->itemProxyList) {
    engine::UiBox box;
    ASSERT_TRUE(engine::UiSystem::BoxOf(*cell->itemGo, box));
    EXPECT_GE(box.min.x, list.min.x - 0.5f);
    EXPECT_LE(box.max.x, list.max.x + 0.5f);
    EXPECT_GE(box.min.y, list.min.y - 0.5f) << "below the list";
    EXPECT_LE(box.max.y, list.max.y + 0.5f);
    EXPECT_LT(cell->itemGo->transform().localScale().x, 1.0f);
  }
}

}  // namespace
}  // namespace game
