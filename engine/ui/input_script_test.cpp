// Scripted input: the file format, and actions played at their frames through the router.
#include "engine/ui/input_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/allocation_count.h"
#include "engine/core/world.h"
#include "engine/platform/browser_page.h"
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

// The nine lines give seven actions, since the comment line and the blank line give none. They
// come back sorted by frame: "1 down", the fourth line of the text, moves to index 0, while the
// two frame 3 actions keep their file order, up before click.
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
  // Stops the test before the result is dereferenced; on failure the message shows the parser's
  // own reason.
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
  // The file lists close first, but its frame is 2 and that of open is 1, so the expected calls
  // are open, then close.
  auto actions = InputScript::Parse("2 close ShopWindow\n1 open ShopWindow\n", error);
  ASSERT_TRUE(actions) << error;
  Stage stage;
  // Built directly rather than installed in the World, so the loop below has to call Input itself,
  // once before each tick.
  InputScript script(stage.world(), std::move(*actions));
  std::vector<std::string> calls;
  script.openWindow = [&](const std::string& w) { calls.push_back("open " + w); };
  script.closeWindow = [&](const std::string& w) { calls.push_back("close " + w); };
  // Frames count from 0, so it takes three passes to reach frame 2: nothing is due in the first,
  // the second opens and the third closes.
  for (int i = 0; i < 3; ++i) {
    script.Input(stage.world());
    stage.Tick();
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"open ShopWindow", "close ShopWindow"}));
  // A refused script yields no actions at all and leaves its reason in error.
  EXPECT_FALSE(InputScript::Parse("1 open", error));
  EXPECT_EQ(error, "line 1: open takes 1 argument(s)");
}

TEST(InputScript, RejectsMalformedLinesNamingTheLine) {
  // Two kinds of bad coordinate have different messages. "nan" and "-inf" read as numbers and are
  // then refused as not finite, while 1e39 is beyond the largest float (about 3.4e38) and is
  // refused like the letter y, as no screen point.
  const std::pair<const char*, const char*> cases[] = {
      {"x down 1 2", "line 1: the frame must be a number >= 0"},
      {"-1 quit", "line 1: the frame must be a number >= 0"},
      {"\n4", "line 2: an action must follow the frame"},
      {"4 tap 1 2", "line 1: unknown action \"tap\""},
      {"4 down 1", "line 1: down takes 2 or 3 argument(s)"},
      {"4 down 1 2 -1", "line 1: down: the pointer must be a whole number from 0 to 1000, not -1"},
      {"4 keyup Hyper", "line 1: no key is named \"Hyper\""},
      {"4 focus away", "line 1: focus takes lost or gained, not away"},
      {"4 dt -0.1", "line 1: dt takes seconds from 0 to 1, not -0.1"},
      {"4 dt nan", "line 1: dt takes seconds from 0 to 1, not nan"},
      {"4 size 10x", "line 1: size takes WxH in pixels, not 10x"},
      {"run seed", "line 1: run: seed needs a value"},
      {"run step 0", "line 1: run: step takes seconds (more than 0, at most 1) or wall, not 0"},
      {"run size 540", "line 1: run: size takes WxH in pixels, not 540"},
      {"run size 0x960", "line 1: run: size takes WxH in pixels, not 0x960"},
      {"run speed 2", "line 1: run: unknown value \"speed\""},
      {"1 quit\nrun seed 1", "line 2: the run header comes once, before the first action"},
      {"run\nrun", "line 2: the run header comes once, before the first action"},
      {"4 drag 1 y", "line 1: drag takes a screen point X Y"},
      {"4 quit now", "line 1: quit takes 0 argument(s)"},
      {"4 load", "line 1: load takes 1 argument(s)"},
      {"4 key Hyper", "line 1: no key is named \"Hyper\""},
      {"4 down nan 2", "line 1: down takes finite coordinates, not nan 2"},
      {"# inf\n4 up 1 -inf", "line 2: up takes finite coordinates, not 1 -inf"},
      {"4 drag 1e39 2", "line 1: drag takes a screen point X Y"},
  };
  for (auto [text, reason] : cases) {
    // A fresh string for each case, so a reason left from the case before cannot pass for this
    // one.
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, error)) << text;
    EXPECT_EQ(error, reason) << text;
  }
}

// What the recorder writes, the parser reads back to the same values, floats to the last bit.
TEST(InputScript, FormattedLinesParseBackToTheSameActions) {
  // Fields not named in an initializer keep their defaults. The loop below compares them too, so a
  // value that turns up in the wrong field also fails. Action::line is not compared, because it is
  // 0 in actions built by hand.
  std::vector<InputScript::Action> actions(8);
  actions[0] = {.frame = 0, .kind = Kind::Delta, .seconds = 0.016712345f};
  // One third has no exact decimal form, so it comes back equal only if enough digits are written;
  // nine significant digits are enough for any float.
  actions[1] = {.frame = 3, .kind = Kind::Down, .point = {270.5f, 1.0f / 3}, .pointer = 2};
  // 959.99994f is the float just below 960: with six significant digits it would be written as 960
  // and come back different.
  actions[2] = {.frame = 4, .kind = Kind::Drag, .point = {-0.0001f, 959.99994f}};
  actions[3] = {.frame = 5, .kind = Kind::KeyDown, .key = Key::Escape};
  actions[4] = {.frame = 6, .kind = Kind::KeyUp, .key = Key::Num7};
  actions[5] = {.frame = 7, .kind = Kind::Focus, .name = "lost"};
  actions[6] = {.frame = 8, .kind = Kind::Size, .size = glm::ivec2(2400, 1080)};
  // The largest 32-bit signed value, as the far end of the frame numbers tried here.
  actions[7] = {.frame = 2147483647, .kind = Kind::Quit};
  // The seed is the largest uint64_t, 2^64 - 1, which would be lost on a way through a signed
  // 64-bit integer or a double.
  InputScript::Header header{.present = true,
                             .seed = 18446744073709551615ULL,
                             .step = 1.0f / 60,
                             .size = glm::ivec2(1080, 2400)};
  // The header has to lead the text, as the parser refuses a run line that follows an action.
  std::string text = InputScript::Format(header) + "\n";
  for (const auto& a : actions) text += InputScript::Format(a) + "\n";
  std::string error;
  auto script = InputScript::ParseScript(text, error);
  ASSERT_TRUE(script) << error << "\n" << text;
  EXPECT_TRUE(script->header.present);
  EXPECT_EQ(script->header.seed, header.seed);
  EXPECT_EQ(script->header.step, header.step);
  EXPECT_EQ(script->header.size, header.size);
  // An assertion, not an expectation: the loop indexes both lists with the same i and needs them
  // to be equally long.
  ASSERT_EQ(script->actions.size(), actions.size());
  for (size_t i = 0; i < actions.size(); ++i) {
    const auto& a = script->actions[i];
    SCOPED_TRACE(InputScript::Format(actions[i]));
    EXPECT_EQ(a.frame, actions[i].frame);
    EXPECT_EQ(a.kind, actions[i].kind);
    EXPECT_EQ(a.point, actions[i].point);
    EXPECT_EQ(a.pointer, actions[i].pointer);
    EXPECT_EQ(a.key, actions[i].key);
    EXPECT_EQ(a.seconds, actions[i].seconds);
    EXPECT_EQ(a.size, actions[i].size);
    // The key actions above are built without a name, so the name is compared just for focus,
    // where it holds "lost" or "gained".
    if (a.kind == Kind::Focus) {
      EXPECT_EQ(a.name, actions[i].name);
    }
  }
  // A wall-clock header; a script without one has none and no end.
  header.step = 0;
  // A step of 0 stands for the wall clock and is written as the word "wall"; the text "step 0"
  // would be refused when read back.
  EXPECT_EQ(InputScript::Format(header), "run seed 18446744073709551615 step wall size 1080x2400");
  auto plain = InputScript::ParseScript("5 down 1 2\n", error);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->header.present);
  Stage stage;
  EXPECT_EQ(InputScript(stage.world(), plain->actions).lastFrame(), -1);
}

// Frame 0 has no action. The clicks of frames 1 to 3 let the buffers grow, and those of frames 4
// to 9 must then run without a single allocation.
TEST(InputScript, ClicksAllocateNothingOnceWarmAndAHiddenButtonIsNotClicked) {
  TempAssets files;
  std::string lines;
  for (int frame = 1; frame <= 9; ++frame) lines += std::to_string(frame) + " click ok\n";
  std::string path = files.Write("clicks.txt", lines);
  Stage stage;
  World& w = stage.world();
  SceneObject* ui = w.CreateObject("ui");
  ui->Add<Canvas>();
  SceneObject* ok = w.CreateObject("ok", ui);
  // The button needs an area and an element that accepts hits, because the click goes through the
  // router's hit test like a finger's press.
  ok->Add<UiRect>();
  ok->Add<Image>();
  int clicks = 0;
  ok->Add<Button>()->AddClickListener(Listener<>::FromFunction([&] { ++clicks; }));
  std::string error;
  InputScript* script = InputScript::Install(w, path, error);
  ASSERT_NE(script, nullptr) << error;
  // Runs frames 0 to 3, which holds three of the nine clicks.
  stage.Tick(4);
  // If allocations were not being counted, the difference below would be 0 whatever the code did,
  // and the test would prove nothing.
  ASSERT_TRUE(AllocationsCounted());
  const uint64_t before = AllocationCount();
  // Runs frames 4 to 9, the six clicks left, so the total comes to 3 + 6 = 9.
  stage.Tick(6);
  EXPECT_EQ(AllocationCount() - before, 0u);
  EXPECT_EQ(clicks, 9);  // frames 1..9

  // Hidden, it is not found, and nothing is pressed in its place.
  ok->SetActive(false);
  // Called directly, outside the script's lines, which are all used up by now.
  EXPECT_FALSE(script->Click("ok"));
  ok->SetActive(true);
  // With the button back, this tick gives any press left over from the refused click the chance to
  // land; the count has to stay at 9.
  stage.Tick();
  EXPECT_EQ(clicks, 9);
  EXPECT_TRUE(script->Click("ok"));
  stage.Tick();
  EXPECT_EQ(clicks, 10);
}

// One action per frame from 1 to 8, each observed where a game would notice it: pointer events at
// a trigger, the click at a button, the picture through its callback, and the quit in the World.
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
  // One entry per event type, each listener capturing its own type by value, so seen records which
  // entry fired and in which frame.
  for (auto type : {PointerEventType::Down, PointerEventType::Drag, PointerEventType::Up}) {
    EventTrigger::Entry e;
    e.eventType = type;
    e.listeners.Add(Listener<PointerEvent&>::FromFunction(
        [&seen, type](PointerEvent& ev) { seen.emplace_back(ev.frame, type); }));
    trigger->entries.push_back(std::move(e));
  }
  SceneObject* ok = w.CreateObject("ok", ui);
  // Sits by the corner opposite the press at (100, 100). It is a sibling of surface, not a child,
  // so its click does not climb to surface's trigger and seen keeps just three entries.
  auto* r = ok->Add<UiRect>();
  r->anchorLow = r->anchorHigh = {1, 1};
  r->anchoredPos = {-100, -100};
  ok->Add<Image>();
  // -1 is no frame number, so a click that never came cannot be mistaken for one in frame 0.
  long clickedAt = -1;
  ok->Add<Button>()->AddClickListener(
      Listener<>::FromFunction([&] { clickedAt = w.time().frameCount; }));

  std::string error;
  InputScript* script = InputScript::Install(w, path, error);
  ASSERT_NE(script, nullptr) << error;
  std::vector<std::string> shots;
  // Set before the first tick; without it the screenshot line would be logged as not possible and
  // shots would stay empty.
  script->screenshot = [&](const std::string& f) { shots.push_back(f); };
  // The limit of 12 ends the loop even if the quit never takes effect; with it, the loop stops
  // after nine ticks, frames 0 to 8.
  for (int frame = 0; frame < 12 && !w.quitRequested(); ++frame) stage.Tick();
  EXPECT_EQ(seen, (std::vector<std::pair<long, PointerEventType>>{{1, PointerEventType::Down},
                                                                  {2, PointerEventType::Drag},
                                                                  {3, PointerEventType::Up}}));
  EXPECT_EQ(clickedAt, 5);
  // A click that finds no button is logged with its line in the file, and the script goes on: the
  // screenshot and the quit after it still run.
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
      // GetKeyDown tells of the press itself, while GetKey, used at the end, tells whether the key
      // is held.
      if (InputState::Of(world()).GetKeyDown(Key::R)) frames.push_back(world().time().frameCount);
    }
  };
  auto* probe = stage.world().CreateObject("probe")->Add<Probe>();
  // Runs frames 0 to 4, so two frames follow the press, in which a repeated or stuck key would add
  // entries to the probe.
  stage.Tick(5);
  EXPECT_EQ(probe->frames, std::vector<long>{2});
  // The single "key" line also brought the release, so nothing is held afterwards.
  EXPECT_FALSE(InputState::Of(stage.world()).GetKey(Key::R));
}

// An input file comes from someone else: what is not a regular file of a bounded size is one
// line naming it, before anything is read (a FIFO would block, /dev/zero never ends).
TEST(InputScript, WhatIsNoInputFileIsRefusedNamingIt) {
  Stage stage;
  std::string dir = stage.dataDir();
  std::string fifo = dir + "/fifo", big = dir + "/big.txt";
  // The content is a valid script, which leaves the size as the one reason to refuse the file.
  std::ofstream(big) << "0 quit\n";
  std::filesystem::resize_file(big, InputScript::kMaxFileBytes + 1);  // sparse: no disk used
  std::vector<std::pair<std::string, std::string>> cases = {
      {"/dev/zero",
       "/dev/zero is not a regular file (a FIFO, a device or a socket); give an input file"},
      {big, big + " is larger than 64 MB, more than an input file may hold"},
      {dir, dir + " is a folder, not an input file"},
  };
  if constexpr (kMakesFifos) {
    // Nothing opens this FIFO for writing, so a Read that opened it in the ordinary way would
    // block, and the test would hang instead of failing.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    cases.push_back(
        {fifo, fifo + " is not a regular file (a FIFO, a device or a socket); give an input file"});
  }
  for (const auto& [file, reason] : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Read(file, error)) << file;
    EXPECT_EQ(error, reason);
  }
}

// What a full disk leaves of a recording: every whole line plays, the cut one does not (it may
// read as another value, "0.0" of "0.0169"). A hand-written file may end without a line feed.
TEST(InputScript, ARecordingCutInsideItsLastLineKeepsItsWholeLines) {
  Stage stage;
  const struct {
    const char* text;
    size_t actions;
    int cutLine;
  } cases[] = {
      {"run seed 1 step wall\n0 dt 0.0169\n1 down 10 20\n2 dt 0.0", 2, 4},
      {"run seed 1 step wall\n0 dt 0.0169\n1 down 10 20\n2 dra", 2, 4},
      {"run seed 1 step wall\n0 dt 0.0169\n1 down 10 20\n", 2, 0},
      {"0 dt 0.0169\n1 down 10 20", 2, 0},
  };
  for (const auto& c : cases) {
    std::string file = stage.dataDir() + "/play.txt";
    // Binary mode writes the line feeds as they stand. The temporary stream closes at the end of
    // the statement, so the whole text is in the file before Read opens it.
    std::ofstream(file, std::ios::binary) << c.text;
    // Made anew for each case, so a warning from an earlier text does not count here.
    LogCapture log;
    std::string error;
    auto script = InputScript::Read(file, error);
    ASSERT_TRUE(script) << c.text << ": " << error;
    EXPECT_EQ(script->actions.size(), c.actions) << c.text;
    EXPECT_EQ(script->cutLine, c.cutLine) << c.text;
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              c.cutLine ? std::vector<std::string>{"input: " + file +
                                                   ": line 4 is cut short (the recording ends "
                                                   "inside it); it is left out"}
                        : std::vector<std::string>{})
        << c.text;
  }
}

TEST(InputScript, AMissingFileIsReported) {
  Stage stage;
  std::string error;
  // Install reports failure by a null pointer plus a reason, so callers have to check the pointer
  // before using the script.
  EXPECT_EQ(InputScript::Install(stage.world(), "/nonexistent/input.txt", error), nullptr);
  EXPECT_EQ(error, "cannot read the input file /nonexistent/input.txt");
}

}  // namespace
}  // namespace engine
