// The in-game screen: touches on the control surface become control messages, one per event and
// in order; the restart and end buttons swap on LevelComplete and back on Restart; a closed
// screen hears nothing; a fault in one send loses no later input. The loading screen's bar
// follows its progress.
#include "game/ui/main_window.h"

#include <gtest/gtest.h>

#include <any>
#include <stdexcept>

#include "game/battle/camera_follow_proxy.h"
#include "game/boot/game_state_mgr.h"
#include "game/framework/send.h"
#include "game/framework/util.h"
#include "game/ui/loading_window.h"
#include "game/ui/ui_test_stage.h"

namespace game {
namespace {

using engine::Vec2;

// Opens the in-game screen on a test stage and listens on the bus beside it. Message names go into
// heard and pointer positions into at, in order of arrival, so a test can compare whole sequences.
class InGameScreen : public ::testing::Test {
 protected:
  InGameScreen() {
    for (SendType type :
         {SendType::CtrlDown, SendType::CtrlDrag, SendType::CtrlUp, SendType::Restart})
      Send::RegisterMsg(
          type, BroadcastCallBack::FromFunction([this, type](Args& objs) {
            // The listener belongs to the fixture, not to the screen, so it goes on hearing after
            // the screen closes.
            heard.push_back(SendTypeName(type));
            // Restart is sent with no arguments and so adds a name but no position.
            if (!objs.empty())
              at.push_back(std::any_cast<const engine::PointerEvent&>(objs[0]).position);
          }));
    GameStateMgr::Instance().SwitchState(GameState::Main);
    screen = MainWindow::Instance();
  }
  // Asks for the whole chain of parents, so a button on a hidden screen does not count as shown.
  bool Shown(const engine::Ref<engine::Button>& b) const { return b->object().activeInHierarchy(); }

  UiTestStage ui;
  // Has to follow ui, since members are initialised in the order they are declared.
  engine::Stage& stage = ui.stage();
  MainWindow* screen = nullptr;
  std::vector<std::string> heard;
  std::vector<Vec2> at;
};

// Neither equal events nor events of one frame may be merged: the two drags to {110, 320} give two
// messages, and the last drag and the release share a frame but keep their order.
TEST_F(InGameScreen, TouchesOnTheSurfaceBecomeOneMessageEachInOrder) {
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->hasOpen);
  stage.Press({100, 300});
  stage.Tick();
  stage.Drag({110, 320});
  stage.Drag({110, 320});
  stage.Tick();
  stage.Drag({150, 400});
  stage.Release({160, 410});
  stage.Tick();
  EXPECT_EQ(heard,
            (std::vector<std::string>{"CtrlDown", "CtrlDrag", "CtrlDrag", "CtrlDrag", "CtrlUp"}));
  EXPECT_EQ(at, (std::vector<Vec2>{{100, 300}, {110, 320}, {110, 320}, {150, 400}, {160, 410}}));
}

// Covers a restart in the middle of play, the swap when the level is complete, and the swap back
// through the end button.
TEST_F(InGameScreen, LevelCompleteSwapsTheButtonsAndEitherButtonRestarts) {
  EXPECT_TRUE(Shown(screen->btnRestart));
  EXPECT_FALSE(Shown(screen->btnEnd));

  ui.Tap(screen->btnRestart->object());  // during play: a restart at once, buttons unchanged
  EXPECT_EQ(heard, std::vector<std::string>{"Restart"});
  EXPECT_TRUE(Shown(screen->btnRestart));
  EXPECT_FALSE(Shown(screen->btnEnd));

  Send::SendMsg(SendType::LevelComplete);
  EXPECT_FALSE(Shown(screen->btnRestart));
  EXPECT_TRUE(Shown(screen->btnEnd));
  // Drops the first Restart, so the next comparison sees only what the end button sent.
  heard.clear();
  ui.Tap(screen->btnEnd->object());
  EXPECT_EQ(heard, std::vector<std::string>{"Restart"}) << "a button press is no control touch";
  EXPECT_TRUE(Shown(screen->btnRestart));
  EXPECT_FALSE(Shown(screen->btnEnd));
}

// Closing must take the screen off both the input and the bus, and opening it again must put it
// back exactly once.
TEST_F(InGameScreen, AClosedScreenHearsNeitherTouchesNorLevelComplete) {
  GameStateMgr::Instance().SwitchState(GameState::Loading);
  EXPECT_FALSE(screen->hasOpen);
  Send::SendMsg(SendType::LevelComplete);
  stage.Press({100, 300});
  stage.Release({100, 300});
  stage.Tick();
  // The fixture still listens, so an empty list means that the closed screen forwarded nothing.
  EXPECT_TRUE(heard.empty());

  GameStateMgr::Instance().SwitchState(GameState::Main);  // open again: listening again, once
  // The LevelComplete sent while the screen was closed has left no trace: the play button is
  // shown.
  EXPECT_TRUE(Shown(screen->btnRestart));
  stage.Press({100, 300});
  stage.Release({100, 300});
  stage.Tick();
  // A listener left over from the first opening would give each name twice.
  EXPECT_EQ(heard, (std::vector<std::string>{"CtrlDown", "CtrlUp"}));
}

TEST_F(InGameScreen, AFaultEndsOneSendAndTheFramesLaterInputStillArrives) {
  // A faulty handler ahead of the others ends the CtrlDown send; the release of the same frame
  // is still delivered, and so is a touch after a faulty click listener.
  Send::Instance().broadcastTable.clear();
  // Registered first on the emptied bus, so it throws before the recording handler for CtrlDown
  // gets its turn. That is why no CtrlDown appears in the expected list.
  Send::RegisterMsg(SendType::CtrlDown, BroadcastCallBack::FromFunction([](Args&) {
                      throw std::runtime_error("handler fault");
                    }));
  for (SendType type : {SendType::CtrlDown, SendType::CtrlUp, SendType::Restart})
    Send::RegisterMsg(type, BroadcastCallBack::FromFunction(
                                [this, type](Args&) { heard.push_back(SendTypeName(type)); }));
  // Added after the screen's own listener, which has therefore sent Restart by the time this one
  // throws.
  screen->btnRestart->AddClickListener(
      engine::Listener<>::FromFunction([] { throw std::runtime_error("click fault"); }));
  // Three touches are queued for a single frame: the surface, the button and the surface again.
  // Each contains one fault, and each fault must end only its own event.
  stage.Press({100, 300});
  stage.Release({100, 300});
  engine::Vec2 button = ui.ScreenCentre(screen->btnRestart->object());
  stage.Press(button);
  stage.Release(button);
  stage.Press({120, 320});
  stage.Release({120, 320});
  stage.Tick();
  // The first release gives CtrlUp, the button gives Restart, and the last release gives CtrlUp
  // again, although the press before it failed.
  EXPECT_EQ(heard, (std::vector<std::string>{"CtrlUp", "Restart", "CtrlUp"}));
  // One error per fault, in the order of the touches: two from the CtrlDown handler with the click
  // fault between them.
  EXPECT_EQ(stage.log().Texts(engine::LogLevel::Error),
            (std::vector<std::string>{"Input failed: handler fault", "Input failed: click fault",
                                      "Input failed: handler fault"}));
}

// The screen may use a camera rig that exists but must not create one, neither on opening nor on a
// restart.
TEST_F(InGameScreen, OpeningMakesNoCameraRigAndRestartLetsTheLevelsRigNarrowAgain) {
  EXPECT_EQ(stage.world().FindActive<CameraFollowProxy>(), nullptr);
  ui.Tap(screen->btnRestart->object());  // no rig in this scene: none is made
  EXPECT_EQ(stage.world().FindActive<CameraFollowProxy>(), nullptr);

  auto* rig = stage.world().CreateObject("CameraRig")->Add<CameraFollowProxy>();
  // The flag starts false, so the true after the second tap can only come from Restart.
  EXPECT_FALSE(rig->isChangeView);
  ui.Tap(screen->btnRestart->object());
  EXPECT_TRUE(rig->isChangeView);
}

// The bar takes over the value of a progress message directly, but only as long as the loading
// screen is open.
TEST(LoadingScreen, TheBarFollowsTheProgressItReceivesWhileOpen) {
  UiTestStage ui;
  GameStateMgr::Instance().SwitchState(GameState::Loading);
  LoadingWindow* loading = LoadingWindow::Instance();
  ASSERT_NE(loading, nullptr);
  auto* bar = Util::GetChildControl<engine::Image>(&loading->object(), "imgProgressBg/imgProgress");
  ASSERT_NE(bar, nullptr);
  // The bar starts empty, before any message has arrived.
  EXPECT_EQ(bar->fill(), 0.0f);
  Send::SendMsg(SendType::LoadingProgress, Args{0.4f});
  EXPECT_FLOAT_EQ(bar->fill(), 0.4f);
  GameStateMgr::Instance().SwitchState(GameState::Main);
  Send::SendMsg(SendType::LoadingProgress, Args{0.9f});
  // The 0.9 was sent after the switch to Main had closed the screen, so the bar keeps 0.4.
  EXPECT_FLOAT_EQ(bar->fill(), 0.4f);
}

}  // namespace
}  // namespace game
