// Game states with the game's own screens: which window each switch closes and opens, the same
// state twice, a value outside GameState, windows of a group beyond the switch, and scene loads.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/boot/game_state_mgr.h"
#include "game/boot/load_scene_mgr.h"
#include "game/framework/co_delegator.h"
#include "game/framework/send.h"
#include "game/ui/loading_window.h"
#include "game/ui/main_window.h"
#include "game/ui/pause_window.h"
#include "game/ui/ui_root_two_d.h"
#include "game/ui/ui_test_stage.h"
#include "game/ui/window_mgr.h"

namespace game {
namespace {

using engine::LogLevel;
using Names = std::vector<std::string>;

// Follows one ordinary switch from the loading screen to the in-game screen, both in the window
// manager's list and in the scene objects, which do not change at the same moment.
TEST(GameStates, LoadingThenMainSwapsTheScreens) {
  UiTestStage ui;
  GameStateMgr& states = GameStateMgr::Instance();
  WindowMgr& windows = WindowMgr::Instance();
  states.SwitchState(GameState::Loading);
  EXPECT_EQ(windows.openList, Names{"LoadingWindow"});
  LoadingWindow* loading = LoadingWindow::Instance();
  EXPECT_TRUE(loading->object().activeSelf());

  states.SwitchState(GameState::Main);
  EXPECT_EQ(states.curState, GameState::Main);
  EXPECT_EQ(states.previousState(), GameState::Loading);
  EXPECT_EQ(windows.openList, Names{"MainWindow"});
  MainWindow* main = MainWindow::Instance();
  EXPECT_TRUE(main->hasOpen);
  // The opened window must hang under the UI root's "Normal" layer and be its last child, behind
  // no sibling in the order.
  engine::SceneObject* layer = main->object().parent();
  EXPECT_EQ(layer, ui.root()->Find("Normal"));
  EXPECT_EQ(main->object().siblingIndex(), static_cast<int>(layer->childCount()) - 1);
  // Closing clears hasOpen and the open list at once, but the object stays active while it fades.
  // Code that asks whether a window is open must therefore not go by activeSelf.
  EXPECT_FALSE(loading->hasOpen);
  EXPECT_TRUE(loading->object().activeSelf()) << "the loading screen fades out";
  // Twenty frames are enough here for the fade to end and the object to be switched off.
  ui.stage().Tick(20);
  EXPECT_FALSE(loading->object().activeSelf());
  EXPECT_FALSE(ui.stage().log().Has(LogLevel::Error, "The Same State, Please Check Code"));
}

// A repeated state is logged as an error but still carried out: the previous state becomes Main as
// well, and the screen goes through a full close and open.
TEST(GameStates, TheSameStateTwiceIsReportedAndOpensItsScreenAnew) {
  UiTestStage ui;
  GameStateMgr& states = GameStateMgr::Instance();
  states.SwitchState(GameState::Main);
  states.SwitchState(GameState::Main);
  EXPECT_EQ(ui.stage().log().Texts(LogLevel::Error), Names{"The Same State, Please Check Code"});
  EXPECT_EQ(states.previousState(), GameState::Main);
  EXPECT_EQ(WindowMgr::Instance().openList, Names{"MainWindow"});
  // A count of 2 here would mean that closing had left the old LevelComplete handler on the bus,
  // so one message would reach the screen twice.
  EXPECT_TRUE(MainWindow::Instance()->hasOpen);
  // Closed and opened again: its handler is registered once, not twice.
  EXPECT_EQ(Send::Instance().broadcastTable[SendType::LevelComplete].size(), 1u);
}

// The cast makes a value that no enumerator has. The switch still closes the open MainWindow, and
// the log carries the number, "Undefined:9".
TEST(GameStates, AValueOutsideGameStateClosesEverythingAndOpensNothing) {
  UiTestStage ui;
  GameStateMgr& states = GameStateMgr::Instance();
  states.SwitchState(GameState::Main);
  states.SwitchState(static_cast<GameState>(9));
  EXPECT_EQ(ui.stage().log().Texts(LogLevel::Error), Names{"Undefined:9"});
  EXPECT_TRUE(WindowMgr::Instance().openList.empty());
  // None is switched to from the undefined state, and it opens no window either.
  states.SwitchState(GameState::None);
  EXPECT_TRUE(WindowMgr::Instance().openList.empty());
}

// A switch closes windows only up to a certain group. The pause window is moved to group 5, beyond
// that reach, and must survive two switches in a row.
TEST(GameStates, AWindowOfGroupFiveStaysOpenThroughASwitch) {
  UiTestStage ui;
  PauseWindow* pause = PauseWindow::Instance();
  ASSERT_NE(pause, nullptr);
  // The group is set before the window opens, so it already counts when the first switch picks
  // what to close.
  pause->windowInfo()->group = 5;
  WindowMgr::Instance().OpenWindow<PauseWindow>();
  GameStateMgr::Instance().SwitchState(GameState::Main);
  GameStateMgr::Instance().SwitchState(GameState::GameOver);
  EXPECT_TRUE(pause->hasOpen);
  // The list keeps the order of opening: PauseWindow was there first, MainWindow came and went,
  // and GameOverWindow was added last.
  EXPECT_EQ(WindowMgr::Instance().openList, (Names{"PauseWindow", "GameOverWindow"}));
}

// Loads a small scene from the stage's files and records each LoadingProgress value, so that a
// test can tell when progress was reported as well as which state and scene it ended in.
class SceneLoads : public ::testing::Test {
 protected:
  SceneLoads() {
    // The scene holds one object, "ground", whose presence is the sign that the load has finished.
    ui.files().Write("scenes/Arena.json", R"({"kind": "scene", "objects": [{"name": "ground"}]})");
    // The task host lives on an object kept across loads, as on the boot object.
    engine::SceneObject* boot = ui.world().CreateObject("boot");
    // Without this the scene load would take the CoDelegator away with the old scene's objects,
    // along with the task that runs the load.
    ui.world().KeepAcrossLoads(*boot);
    boot->Add<CoDelegator>();
    // any_cast needs the argument to be exactly a float; a double or an int would throw.
    Send::RegisterMsg(SendType::LoadingProgress, BroadcastCallBack::FromFunction([this](Args& a) {
                        progress.push_back(std::any_cast<float>(a.at(0)));
                      }));
  }
  bool ArenaLoaded() { return ui.world().FindObject("ground") != nullptr; }

  UiTestStage ui;
  std::vector<float> progress;
};

// With true as the last argument everything is done before LoadScene returns, so no Tick is
// needed. Loading is still passed through, as previousState shows, but no progress is reported.
TEST_F(SceneLoads, ASynchronousLoadSwitchesToLoadingAndOnWithinTheCall) {
  LoadSceneMgr::Instance().LoadScene("Arena", GameState::Main, true);
  EXPECT_TRUE(ArenaLoaded());
  EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
  EXPECT_EQ(GameStateMgr::Instance().previousState(), GameState::Loading);
  EXPECT_EQ(UIRootTwoD::Instance(), ui.root()->Get<UIRootTwoD>()) << "the UI root stays";
  EXPECT_TRUE(MainWindow::Instance()->hasOpen);
  EXPECT_TRUE(progress.empty());
}

// With false the call returns in the Loading state with the old scene still there. The state moves
// on to Main only when the scene is in.
TEST_F(SceneLoads, ABackgroundLoadReportsProgressBelowOneUntilTheSceneIsIn) {
  LoadSceneMgr::Instance().LoadScene("Arena", GameState::Main, false);
  EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
  EXPECT_EQ(progress, std::vector<float>{0.0f}) << "reported in the frame the load starts";
  EXPECT_FALSE(ArenaLoaded());
  // The load may take up to three frames; the check stops at the frame in which "ground" appears.
  ASSERT_TRUE(ui.stage().TickUntil([&] { return ArenaLoaded(); }, 3));
  EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
  EXPECT_TRUE(MainWindow::Instance()->hasOpen);
  ui.stage().Tick(3);
  // The extra frames show that nothing is reported after the load: the single 0.0 from the start
  // remains, and no closing 1.0 is sent.
  EXPECT_EQ(progress.size(), 1u);
}

}  // namespace
}  // namespace game
