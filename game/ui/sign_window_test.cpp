// The sign-in screen: one day cell per calendar row showing "Day N", the gold and the state's
// control; a tap on the sign button signs that day and pays its gold; the locked button does
// nothing; the close button closes the screen once however often it was opened.
#include "game/ui/sign_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/memory_prefs.h"
#include "engine/platform/prefs.h"
#include "game/logic/currency_mgr.h"
#include "game/logic/local_save.h"
#include "game/logic/logic_test_kit.h"
#include "game/logic/sign_mgr.h"
#include "game/logic/task_mgr.h"
#include "game/ui/ui_test_stage.h"
#include "game/ui/window_mgr.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

class SignScreen : public ::testing::Test {
 protected:
  SignScreen() {
    engine::Prefs::Use(ui.world(), std::make_unique<engine::MemoryPrefs>());
    RefSign::cacheMap.clear();
    RefTask::cacheMap.clear();
    for (int day = 1; day <= 7; ++day) testkit::AddSign(day, day * 100);
    sign.today = [this] { return today; };
    CurrencyMgr::Instance().Init();
    TaskMgr::Instance().Init();
    sign.Init();
  }
  SignWindow* Open() {
    WindowMgr::Instance().OpenWindow("SignWindow");
    ui.stage().Tick(30);  // past the opening animation
    return SignWindow::Instance();
  }
  // What the cell shows: "get", "signed" or "lock", then its two texts.
  static std::string Looks(const SignItemView& cell) {
    std::string look;
    if (cell.btnCanGet->object().activeInHierarchy()) look += "get";
    if (cell.imgGet->object().activeInHierarchy()) look += "signed";
    if (cell.btnLock->object().activeInHierarchy()) look += "lock";
    return look + " " + cell.txtDay->text + " " + cell.txtReward->text;
  }
  Lines AllLooks(const SignWindow& screen) const {
    Lines out;
    for (auto& cell : screen.signProxyList) out.push_back(Looks(*cell));
    return out;
  }

  UiTestStage ui;
  SignMgr& sign = SignMgr::Instance();
  SignDate::Date today = 2026y / 12 / 23;
};

TEST_F(SignScreen, EachDayShowsItsNumberGoldAndState) {
  LocalSave::SetInt("SignInDay", 3);
  LocalSave::SetString("LastSignedTime", "2026-12-21 00:00:00");
  sign.RefreshList();
  SignWindow* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->dayTemplate->activeSelf());
  EXPECT_EQ(screen->transListParent->childCount(), 8u);
  EXPECT_EQ(AllLooks(*screen),
            (Lines{"signed Day 1 100", "signed Day 2 200", "signed Day 3 300", "get Day 4 400",
                   "lock Day 5 500", "lock Day 6 600", "lock Day 7 700"}));
  EXPECT_EQ(ui.stage().log().Texts(engine::LogLevel::Error), Lines{});
}

TEST_F(SignScreen, TappingTheSignButtonSignsTheDayAndPaysItsGold) {
  SignWindow* screen = Open();
  testkit::BusRecorder bus{SendType::SignDayChange, SendType::GoldChange};
  SignItemView& day1 = *screen->signProxyList[0];
  SignItemView& day2 = *screen->signProxyList[1];
  ui.Tap(day2.btnLock->object());
  EXPECT_TRUE(bus.lines.empty());

  ui.Tap(day1.btnCanGet->object());
  EXPECT_EQ(bus.lines, (Lines{"SignDayChange 1", "GoldChange 100 100"}));
  EXPECT_EQ(sign.SignDay(), 1);
  EXPECT_EQ(Looks(day1), "signed Day 1 100");
  EXPECT_EQ(Looks(day2), "lock Day 2 200");  // one day per calendar day
  EXPECT_EQ(screen->signProxyList.size(), 7u);

  WindowMgr::Instance().CloseWindow("SignWindow");
  ui.stage().Tick(30);
  today = 2026y / 12 / 24;
  sign.RefreshList();
  Open();
  EXPECT_EQ(Looks(day2), "get Day 2 200");
}

TEST_F(SignScreen, ReopeningKeepsOneCloseListenerAndOneTapClosesOnce) {
  SignWindow* screen = Open();
  WindowMgr::Instance().CloseWindow("SignWindow");
  ui.stage().Tick(30);
  Open();
  EXPECT_EQ(screen->btnClose->clickListenerCount(), 1u);
  EXPECT_EQ(screen->signProxyList.size(), 7u);
  ui.Tap(screen->btnClose->object());
  EXPECT_FALSE(screen->hasOpen);
  EXPECT_TRUE(WindowMgr::Instance().openList.empty());
  ui.stage().Tick(30);
  EXPECT_FALSE(screen->object().activeInHierarchy());

  Send::SendMsg(SendType::SignDayChange, Args{1});  // heard no more
  EXPECT_EQ(Send::Instance().broadcastTable[SendType::SignDayChange].size(), 0u);
}

}  // namespace
}  // namespace game
