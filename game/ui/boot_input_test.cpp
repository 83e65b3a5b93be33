// The game from its first scene, headless, played from an input file: the loading screen during
// the boot, then the in-game screen, and the control messages and the restart the file asks for
// at the frames it gives.
#include <gtest/gtest.h>

#include "engine/assets/component_registry.h"
#include "engine/assets/object_builder.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"
#include "engine/ui/input_script.h"
#include "game/battle/battle_components.h"
#include "game/boot/framework_components.h"
#include "game/boot/game_state_mgr.h"
#include "game/framework/send.h"
#include "game/ui/loading_window.h"
#include "game/ui/main_window.h"
#include "game/ui/ui_components.h"
#include "game/ui/window_mgr.h"

namespace game {
namespace {

using engine::LogLevel;

// Boots the real first scene, waits for the main state, then lets the script touch, drag, release,
// restart and quit, and compares the message trace with its frame numbers.
TEST(BootWithInputFile, ReachesTheInGameScreenAndPlaysTheFile) {
  engine::TempAssets files;
  // Each line gives a frame, an action and its arguments. The first touch waits for frame 60, so
  // that the boot, which gets 60 ticks at most below, is over when it arrives.
  std::string input = files.Write("play.txt",
                                  "# a touch on the control surface, then the restart button\n"
                                  "60 down 270 400\n"
                                  "61 drag 280 420\n"
                                  "62 drag 300 450\n"
                                  "63 up 300 450\n"
                                  "70 click btnRestart\n"
                                  "75 quit\n");
  // All three component sets are registered during setup, before LoadScene builds the scene's
  // objects from them.
  engine::Stage stage({.setup = [](engine::World& w) {
    RegisterFrameworkComponents(engine::ComponentRegistry::Of(w));
    RegisterUiComponents(engine::ComponentRegistry::Of(w));
    RegisterBattleComponents(engine::ComponentRegistry::Of(w));
  }});
  engine::World& w = stage.world();
  // Set before the first tick, or the two messages of frame 4 would be absent from the trace.
  Send::Instance().trace = true;
  std::string error;
  ASSERT_NE(engine::InputScript::Install(w, input, error), nullptr) << error;
  ASSERT_TRUE(engine::LoadScene(w, "scenes/Main"));

  stage.Tick();
  ASSERT_NE(LoadingWindow::Instance(), nullptr);
  EXPECT_TRUE(LoadingWindow::Instance()->hasOpen) << "the loading screen shows during the boot";
  ASSERT_TRUE(
      stage.TickUntil([] { return GameStateMgr::Instance().curState == GameState::Main; }, 59));
  EXPECT_TRUE(MainWindow::Instance()->hasOpen);
  EXPECT_FALSE(LoadingWindow::Instance()->hasOpen);
  while (!w.quitRequested() && w.time().frameCount < 200) stage.Tick();
  Send::Instance().trace = false;

  std::vector<std::string> bus;
  // Other info lines are dropped, but the comparison below covers the whole list in order: an
  // extra message, a missing one or a shift by one frame fails it.
  for (const std::string& line : stage.log().Texts(LogLevel::Info))
    if (line.starts_with("bus ")) bus.push_back(line);
  // Each level start counts for the tasks (the grade's counter catches up once, at boot).
  EXPECT_EQ(bus, (std::vector<std::string>{
                     "bus frame=4 TaskValueChange [GradeNum]",
                     "bus frame=4 TaskValueChange [GameTimes]",
                     "bus frame=60 CtrlDown [pointer 0 at (270, 400)]",
                     "bus frame=61 CtrlDrag [pointer 0 at (280, 420)]",
                     "bus frame=62 CtrlDrag [pointer 0 at (300, 450)]",
                     "bus frame=63 CtrlUp [pointer 0 at (300, 450)]",
                     "bus frame=70 Restart []",
                     "bus frame=70 TaskValueChange [GameTimes]",
                 }));
  EXPECT_FALSE(stage.log().Has(LogLevel::Error, "The Same State, Please Check Code"));
  // The quit of frame 75 leaves the count at 76 after that tick; a run that missed it would go on
  // to the loop's limit of 200.
  EXPECT_EQ(w.time().frameCount, 76);
}

}  // namespace
}  // namespace game
