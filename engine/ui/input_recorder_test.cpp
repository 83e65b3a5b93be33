// Recording what the devices deliver, and playing the recording back: the same events reach the
// game in the same frames, and each frame gets the time it had.
#include "engine/ui/input_recorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/input_state.h"
#include "engine/render/null_renderer.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"

namespace engine {
namespace {

// An event paired with the World's frame count at the moment a listener received it, so that two
// runs can be compared by timing as well as by content.
struct Seen {
  long frame;
  InputEvent event;
};

// Positions are compared with exact float equality on purpose: a recording that rounded a
// coordinate, even in the last digit, has to fail here.
bool Same(const Seen& a, const Seen& b) {
  return a.frame == b.frame && a.event.type == b.event.type &&
         a.event.pointerId == b.event.pointerId && a.event.position == b.event.position &&
         a.event.key == b.event.key;
}

// The listener keeps references to both arguments, so `seen` must outlive the World. The test
// declares its vectors outside the block that holds each Stage.
std::vector<Seen>* Listen(World& world, std::vector<Seen>& seen) {
  InputState::Of(world).AddListener([&world, &seen](const InputEvent& e) {
    seen.push_back({world.time().frameCount, e});
  });
  return &seen;
}

// The cast is to a reference, so a World with another kind of renderer throws std::bad_cast here
// instead of handing back a null.
NullRenderer& Screen(World& world) { return dynamic_cast<NullRenderer&>(Renderer::Of(world)); }

std::string ReadAll(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(InputRecorder, APlayedRecordingDeliversTheSameEventsInTheSameFramesAndTimes) {
  TempAssets files;
  const std::string file = files.dir() + "/play.txt";
  using T = InputEventType;
  // What a window would deliver: a touch and the mouse at once, a held key, focus, a cancelled
  // touch, odd times.
  const std::vector<std::pair<long, InputEvent>> device = {
      {2, InputEvent::Pointer(T::PointerDown, {270.25f, 480.125f}, 1)},
      {2, InputEvent::Pointer(T::PointerDown, {10, 20})},
      {3, InputEvent::Pointer(T::PointerMove, {1.0f / 3, 959.999f}, 1)},
      {4, InputEvent::KeyEvent(T::KeyDown, Key::R)},
      {6, InputEvent::KeyEvent(T::KeyUp, Key::R)},
      {6, {.type = T::FocusLost}},
      {7, {.type = T::FocusGained}},
      {7, InputEvent::Pointer(T::PointerDown, {400, 100}, 2)},
      {8, InputEvent::Pointer(T::PointerCancel, {401, 102}, 2)},  // a system gesture took it
      {8, InputEvent::Pointer(T::PointerUp, {300, 500.5f}, 1)},
      {8, InputEvent::Pointer(T::PointerUp, {11, 21})},
  };
  // One time for each of the frames 0 to 9. The zero, the long half second and 1e-7 (which is
  // written with an exponent) test the text form of a time as well as ordinary frames do.
  const float times[] = {0.0167f, 0.0161f, 0.5f, 0, 0.0334f, 1e-7f, 0.017f, 0.02f, 0.0166f, 0.01f};
  std::vector<Seen> recorded, replayed;
  std::vector<double> recordedTimes, replayedTimes;
  std::vector<Vec2> recordedScreens, replayedScreens;
  {
    Stage stage(Stage::Options{.dt = 0});  // wall-clock frames, as a window runs
    World& w = stage.world();
    std::string error;
    InputScript::Header header{.present = true, .seed = 9, .step = 0, .size = glm::ivec2(540, 960)};
    InputRecorder* recorder = InputRecorder::Open(w, file, header, error);
    ASSERT_NE(recorder, nullptr) << error;
    Listen(w, recorded);
    for (long frame = 0; frame < 10; ++frame) {
      // Comes before the frame's events are pushed, so that the frame's dt line stands ahead of
      // them in the file.
      recorder->BeginFrame(times[frame]);
      for (const auto& [at, e] : device)
        if (at == frame) InputState::Of(w).PushFromDevice(e);
      // Scripted and test input is the game's own, not the player's: it is not recorded.
      if (frame == 5) InputState::Of(w).Push(InputEvent::Pointer(T::PointerDown, {1, 1}, 7));
      // The window resized while its events were taken (a turned phone).
      if (frame == 6) Screen(w).SetScreenSize({960, 540});
      // The size set in frame 6 is first noticed by the BeginFrame of frame 7, which writes it as
      // "6 size 960x540". The line therefore follows frame 6's own events in the file.
      w.Tick(times[frame]);
      recordedTimes.push_back(w.time().time);
      recordedScreens.push_back(Screen(w).screenSize());
    }
  }
  // The listener also heard the scripted press of pointer 7, which the file does not hold, so it
  // is dropped before the two runs are compared.
  std::erase_if(recorded, [](const Seen& s) { return s.event.pointerId == 7; });
  ASSERT_EQ(recorded.size(), device.size());

  std::string error;
  auto script = InputScript::Read(file, error);
  ASSERT_TRUE(script) << error << "\n" << ReadAll(file);
  EXPECT_EQ(script->header.seed, 9u);
  // The header's step of 0 was written as the word "wall" and has to come back as 0, not as an
  // absent value.
  EXPECT_EQ(script->header.step, 0.0f);
  EXPECT_EQ(script->header.size, glm::ivec2(540, 960));
  {
    Stage stage(Stage::Options{.dt = 0});
    World& w = stage.world();
    InputScript* player = InputScript::Install(w, std::move(*script));
    // The last event is in frame 8, but frame 9 has a dt line, and that counts as an action too.
    EXPECT_EQ(player->lastFrame(), 9);
    Listen(w, replayed);
    for (long frame = 0; frame <= player->lastFrame(); ++frame) {
      std::optional<float> dt = player->FrameDelta(frame);
      ASSERT_TRUE(dt) << "frame " << frame << " has no time";
      // The recorded size must be in place before the Tick, since the first run also had it set
      // before that frame's Tick.
      player->BeginFrame(frame);
      w.Tick(*dt);
      replayedTimes.push_back(w.time().time);
      replayedScreens.push_back(Screen(w).screenSize());
    }
  }
  ASSERT_EQ(replayed.size(), recorded.size()) << ReadAll(file);
  for (size_t i = 0; i < recorded.size(); ++i)
    EXPECT_TRUE(Same(recorded[i], replayed[i])) << "event " << i << "\n" << ReadAll(file);
  // Exact equality of the summed times holds only if every dt reads back as the same float: an
  // error in one frame would carry on into all later ones.
  EXPECT_EQ(replayedTimes, recordedTimes) << "each frame advances by exactly its recorded time";
  EXPECT_EQ(replayedScreens, recordedScreens) << ReadAll(file);
  // Without this check the two lists of sizes would also match if the resize had never taken
  // effect in either run.
  EXPECT_EQ(replayedScreens.back(), Vec2(960, 540));
}

TEST(InputRecorder, AFileThatCannotBeWrittenIsRefusedWithItsReason) {
  Stage stage;
  std::string error;
  // The open fails before anything is installed, so the World is left without a recorder.
  EXPECT_EQ(InputRecorder::Open(stage.world(), "/nonexistent/folder/play.txt", {}, error), nullptr);
  EXPECT_EQ(error,
            "cannot write the recording /nonexistent/folder/play.txt: No such file or directory");
}

}  // namespace
}  // namespace engine
