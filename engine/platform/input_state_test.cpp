/*
 * Checks how input events travel from the queue through a frame to whoever reads them. Each
 * InputState test takes the InputState of a Stage's World, pushes events by hand and calls Tick,
 * which delivers them; it then compares what listeners or a component recorded with the state left
 * behind. Events pushed between two ticks belong to the next frame, and a removed listener gets
 * none of the later events. The InputEvent test needs no World and only converts key names.
 */
#include "engine/platform/input_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/platform/app_focus.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

using T = InputEventType;

// Records, in its update, what the frame's input looked like.
class KeyWatcher : public Component {
 public:
  std::vector<long> rDownFrames;
  std::vector<long> rHeldFrames;
  void OnUpdate() override {
    InputState& in = InputState::Of(world());
    // Frames count from 0, so the first Tick records 0 in these lists.
    long frame = world().time().frameCount;
    if (in.GetKeyDown(Key::R)) rDownFrames.push_back(frame);
    if (in.GetKey(Key::R)) rHeldFrames.push_back(frame);
  }
};

TEST(InputState, DeliversQueuedEventsInOrderInTheFramesInputPhase) {
  Stage stage;
  InputState& in = InputState::Of(stage.world());
  std::vector<T> seen;
  in.AddListener([&](const InputEvent& e) { seen.push_back(e.type); });
  in.Push(InputEvent::Pointer(T::PointerDown, {10, 20}));
  in.Push(InputEvent::Pointer(T::PointerMove, {15, 25}));
  EXPECT_TRUE(seen.empty()) << "nothing is delivered before the frame";
  stage.Tick();
  EXPECT_EQ(seen, (std::vector<T>{T::PointerDown, T::PointerMove}));
  EXPECT_TRUE(in.pointerPressed());
  // Both events are applied in one frame and the later position wins: the press at (10, 20), then
  // the move to (15, 25).
  EXPECT_EQ(in.pointerPosition(), Vec2(15, 25));
  EXPECT_TRUE(in.events().empty()) << "the frame's events end with the frame";
  in.Push(InputEvent::Pointer(T::PointerUp, {16, 26}));
  stage.Tick();
  EXPECT_FALSE(in.pointerPressed());
  EXPECT_EQ(seen.back(), T::PointerUp);
}

TEST(InputState, AKeyGoesDownOnceAndIsHeldUntilReleased) {
  Stage stage;
  auto* watcher = stage.world().CreateObject("watcher")->Add<KeyWatcher>();
  InputState& in = InputState::Of(stage.world());
  in.Push(InputEvent::KeyEvent(T::KeyDown, Key::R));
  stage.Tick();                                       // frame 0: down
  in.Push(InputEvent::KeyEvent(T::KeyDown, Key::R));  // the platform's key repeat
  stage.Tick();                                       // frame 1: still held, not a new press
  // The release is applied before the component updates, so frame 2 is missing from rHeldFrames.
  in.Push(InputEvent::KeyEvent(T::KeyUp, Key::R));
  stage.Tick();  // frame 2: released
  // An extra frame with no events: had the release not lasted, 3 would show up in rHeldFrames.
  stage.Tick();
  EXPECT_EQ(watcher->rDownFrames, (std::vector<long>{0}));
  EXPECT_EQ(watcher->rHeldFrames, (std::vector<long>{0, 1}));
}

TEST(InputState, QuitAsksTheWorldToQuitAndFocusReachesAppFocus) {
  Stage stage;
  InputState& in = InputState::Of(stage.world());
  std::vector<bool> heard;
  AppFocus::Of(stage.world()).Listen([&](bool focus) { heard.push_back(focus); });
  in.Push({.type = T::FocusLost});
  stage.Tick();
  EXPECT_FALSE(in.focused());
  EXPECT_FALSE(AppFocus::Of(stage.world()).hasFocus());
  EXPECT_FALSE(stage.world().quitRequested());
  in.Push({.type = T::FocusGained});
  in.Push({.type = T::Quit});
  stage.Tick();
  EXPECT_TRUE(in.focused());
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  EXPECT_TRUE(stage.world().quitRequested());
}

TEST(InputState, ARemovedListenerHearsNoMore) {
  Stage stage;
  InputState& in = InputState::Of(stage.world());
  int heard = 0;
  int id = in.AddListener([&](const InputEvent&) { ++heard; });
  in.Push({.type = T::FocusLost});
  stage.Tick();
  in.RemoveListener(id);
  in.Push({.type = T::FocusGained});
  stage.Tick();
  EXPECT_EQ(heard, 1);
}

TEST(InputState, ListenersChangedDuringAnEventTakeEffectFromTheNextEvent) {
  Stage stage;
  InputState& in = InputState::Of(stage.world());
  std::vector<std::string> heard;
  // Declared ahead of the first listener, which captures it by reference: the id is known only
  // once the second AddListener returns, and is read later, while A is delivered.
  int second = 0;
  // The first listener, on the first event: removes the second, adds a third, and feeds an
  // event that is delivered at once, inside this one.
  in.AddListener([&](const InputEvent& e) {
    heard.push_back("first " + std::string(KeyName(e.key)));
    // Only A changes the listeners. Without this return the nested B would push another B from
    // inside its own delivery, without end.
    if (e.key != Key::A) return;
    in.RemoveListener(second);
    in.AddListener(
        [&](const InputEvent& e) { heard.push_back("late " + std::string(KeyName(e.key))); });
    in.Push(InputEvent::KeyEvent(T::KeyDown, Key::B));
  });
  second = in.AddListener(
      [&](const InputEvent& e) { heard.push_back("second " + std::string(KeyName(e.key))); });
  in.Push(InputEvent::KeyEvent(T::KeyDown, Key::A));
  stage.Tick();
  // By now the second listener is gone for good, so C reaches the first and the late one only.
  in.Push(InputEvent::KeyEvent(T::KeyDown, Key::C));
  stage.Tick();
  // B began after the removal and the addition; A goes on to the second listener as it stood.
  EXPECT_EQ(heard, (std::vector<std::string>{"first A", "first B", "late B", "second A", "first C",
                                             "late C"}));
}

TEST(InputEvent, KeyNamesReadBothWays) {
  for (Key k : {Key::R, Key::Escape, Key::Space, Key::A, Key::Z, Key::Num0, Key::Num9})
    EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
  // Lookup also takes lower case; a name that matches no key, the empty one included, gives
  // Key::Unknown.
  EXPECT_EQ(KeyFromName("r"), Key::R);
  EXPECT_EQ(KeyFromName("escape"), Key::Escape);
  EXPECT_EQ(KeyFromName("F13"), Key::Unknown);
  EXPECT_EQ(KeyFromName(""), Key::Unknown);
}

}  // namespace
}  // namespace engine
