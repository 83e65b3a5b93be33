// Scripted input: the file format, and actions played at their frames through the router.
#include "engine/ui/input_script.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/world.h"
#include "engine/platform/input_state.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

using Kind = InputScript::Action::Kind;

TEST(InputScript, ParsesActionsInFrameOrderAndSkipsComments) {
  std::string error;
  auto actions = InputScript::Parse(
      "# a press and a click\n"
      "3 up 10 20.5   # release\n"
      "\n"
      "1 down 10 20\n"
      "3 click btnRestart\n"
      "9 key R\n"
      "10 screenshot out/shot.png\n"
      "10 load Figures\n"
      "11 quit\n",
      error);
  ASSERT_TRUE(actions) << error;
  ASSERT_EQ(actions->size(), 7u);
  EXPECT_EQ((*actions)[0].kind, Kind::Down);
  EXPECT_EQ((*actions)[0].frame, 1);
  EXPECT_EQ((*actions)[1].kind, Kind::Up);  // same frame: file order
  EXPECT_EQ((*actions)[1].point, Vec2(10, 20.5f));
  EXPECT_EQ((*actions)[2].name, "btnRestart");
  EXPECT_EQ((*actions)[4].name, "out/shot.png");
  EXPECT_EQ((*actions)[5].kind, Kind::Load);
  EXPECT_EQ((*actions)[5].name, "Figures");
  EXPECT_EQ((*actions)[6].kind, Kind::Quit);
}

// open and close hand the window's name to the game, which knows its windows.
TEST(InputScript, OpenAndCloseNameAWindowForTheGame) {
  std::string error;
  auto actions = InputScript::Parse("2 close ShopWindow\n1 open ShopWindow\n", error);
  ASSERT_TRUE(actions) << error;
  Stage stage;
  InputScript script(stage.world(), std::move(*actions));
  std::vector<std::string> calls;
  script.openWindow = [&](const std::string& w) { calls.push_back("open " + w); };
  script.closeWindow = [&](const std::string& w) { calls.push_back("close " + w); };
  for (int i = 0; i < 3; ++i) {
    script.Input(stage.world());
    stage.Tick();
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"open ShopWindow", "close ShopWindow"}));
  EXPECT_FALSE(InputScript::Parse("1 open", error));
  EXPECT_EQ(error, "line 1: open takes 1 argument(s)");
}

TEST(InputScript, RejectsMalformedLinesNamingTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"x down 1 2", "line 1: the frame must be a number >= 0"},
      {"-1 quit", "line 1: the frame must be a number >= 0"},
      {"\n4", "line 2: an action must follow the frame"},
      {"4 tap 1 2", "line 1: unknown action \"tap\""},
      {"4 down 1", "line 1: down takes 2 argument(s)"},
      {"4 drag 1 y", "line 1: drag takes a screen point X Y"},
      {"4 quit now", "line 1: quit takes 0 argument(s)"},
      {"4 load", "line 1: load takes 1 argument(s)"},
      {"4 key Hyper", "line 1: no key is named \"Hyper\""},
      {"4 down nan 2", "line 1: down takes finite coordinates, not nan 2"},
      {"# inf\n4 up 1 -inf", "line 2: up takes finite coordinates, not 1 -inf"},
      {"4 drag 1e39 2", "line 1: drag takes a screen point X Y"},
  };
  for (auto [text, reason] : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, error)) << text;
    EXPECT_EQ(error, reason) << text;
  }
}

TEST(InputScript, PlaysEachActionAtTheStartOfItsFrame) {
  TempAssets files;
  std::string path = files.Write("play.txt",
                                 "1 down 100 100\n"
                                 "2 drag 120 100\n"
                                 "3 up 120 100\n"
                                 "4 key R\n"
                                 "5 click ok\n"
                                 "6 click nothing\n"
                                 "7 screenshot shot.png\n"
                                 "8 quit\n");
  Stage stage;
  World& w = stage.world();
  SceneObject* ui = w.CreateObject("ui");
  ui->Add<Canvas>();
  SceneObject* surface = w.CreateObject("surface", ui);
  surface->Add<Image>();
  std::vector<std::pair<long, PointerEventType>> seen;
  auto* trigger = surface->Add<EventTrigger>();
  for (auto type : {PointerEventType::Down, PointerEventType::Drag, PointerEventType::Up}) {
    EventTrigger::Entry e;
    e.eventType = type;
    e.listeners.Add(Listener<PointerEvent&>::FromFunction(
        [&seen, type](PointerEvent& ev) { seen.emplace_back(ev.frame, type); }));
    trigger->entries.push_back(std::move(e));
  }
  SceneObject* ok = w.CreateObject("ok", ui);
  auto* r = ok->Add<UiRect>();
  r->anchorLow = r->anchorHigh = {1, 1};
  r->anchoredPos = {-100, -100};
  ok->Add<Image>();
  long clickedAt = -1;
  ok->Add<Button>()->AddClickListener(
      Listener<>::FromFunction([&] { clickedAt = w.time().frameCount; }));

  std::string error;
  InputScript* script = InputScript::Install(w, path, error);
  ASSERT_NE(script, nullptr) << error;
  std::vector<std::string> shots;
  script->screenshot = [&](const std::string& f) { shots.push_back(f); };
  for (int frame = 0; frame < 12 && !w.quitRequested(); ++frame) stage.Tick();
  EXPECT_EQ(seen, (std::vector<std::pair<long, PointerEventType>>{{1, PointerEventType::Down},
                                                                  {2, PointerEventType::Drag},
                                                                  {3, PointerEventType::Up}}));
  EXPECT_EQ(clickedAt, 5);
  EXPECT_TRUE(stage.log().Has(LogLevel::Error, "input: line 6: no visible button named nothing"));
  EXPECT_EQ(shots, std::vector<std::string>{"shot.png"});
  EXPECT_TRUE(w.quitRequested());
  EXPECT_EQ(w.time().frameCount, 9);  // frame 8 ran to its end, then the run stopped
  EXPECT_TRUE(script->finished());
}

TEST(InputScript, AKeyGoesDownInItsFrameOnly) {
  TempAssets files;
  std::string path = files.Write("keys.txt", "2 key R\n");
  Stage stage;
  std::string error;
  ASSERT_NE(InputScript::Install(stage.world(), path, error), nullptr) << error;
  // A probe reads the keyboard during the frame's updates, as a game component would.
  struct Probe : Component {
    std::vector<long> frames;
    void OnUpdate() override {
      if (InputState::Of(world()).GetKeyDown(Key::R)) frames.push_back(world().time().frameCount);
    }
  };
  auto* probe = stage.world().CreateObject("probe")->Add<Probe>();
  stage.Tick(5);
  EXPECT_EQ(probe->frames, std::vector<long>{2});
  EXPECT_FALSE(InputState::Of(stage.world()).GetKey(Key::R));
}

TEST(InputScript, AMissingFileIsReported) {
  Stage stage;
  std::string error;
  EXPECT_EQ(InputScript::Install(stage.world(), "/nonexistent/input.txt", error), nullptr);
  EXPECT_EQ(error, "cannot read the input file /nonexistent/input.txt");
}

}  // namespace
}  // namespace engine
