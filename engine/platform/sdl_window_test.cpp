#include "engine/platform/sdl_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/input_state.h"
#include "engine/platform/sdl_api.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

// Touches through SDL's own queue, as a phone's screen delivers them.
TEST(SdlWindow, FingersBecomePointersNumberedFromOneAndReusedWhenLifted) {
  auto window = SdlWindow::Open({});
  std::string error;
  void* sdl = SharedLibrary::Open("libSDL2-2.0.so.0", error);
  ASSERT_NE(sdl, nullptr) << error;
  decltype(&SDL_PushEvent) push = nullptr;
  ASSERT_TRUE(SharedLibrary::Find(sdl, "SDL_PushEvent", push, error)) << error;
  auto finger = [&](Uint32 type, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    push(&e);
  };

  Stage stage;
  InputState& input = InputState::Of(stage.world());
  std::vector<std::pair<InputEventType, int>> seen;
  input.AddListener([&](const InputEvent& e) {
    if (e.isPointer()) seen.emplace_back(e.type, e.pointerId);  // not the window's focus
  });
  using T = InputEventType;
  // The same fingers pressed twice over: the second time the list has room for them.
  for (int round = 0; round < 2; ++round) {
    seen.clear();
    finger(SDL_FINGERDOWN, 100);
    finger(SDL_FINGERDOWN, 200);
    finger(SDL_FINGERUP, 100);
    finger(SDL_FINGERMOTION, 999);  // never down: no event
    finger(SDL_FINGERDOWN, 300);    // takes the freed pointer 1
    finger(SDL_FINGERMOTION, 200);
    finger(SDL_FINGERUP, 200);
    finger(SDL_FINGERUP, 300);
    window->PumpEvents(input);
    stage.Tick();
    const std::vector<std::pair<T, int>> expected = {
        {T::PointerDown, 1}, {T::PointerDown, 2}, {T::PointerUp, 1}, {T::PointerDown, 1},
        {T::PointerMove, 2}, {T::PointerUp, 2},   {T::PointerUp, 1}};
    EXPECT_EQ(seen, expected) << "round " << round;
  }
}

}  // namespace
}  // namespace engine
