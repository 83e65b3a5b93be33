#pragma once
// ImguiSdlInput: the window's mouse, wheel, keys and typed text for Dear ImGui, taken from SDL's
// event queue before the game sees it (an SDL event filter). While `active`, what ImGui uses
// does not reach the game: a press on a panel, the keys typed into a field. A press that began
// in the game ends in the game, wherever it is released. F1 always goes through: the game's
// input shows and hides the inspector, scripted or real.

#include "engine/core/math.h"

union SDL_Event;

namespace engine {

class ImguiSdlInput {
 public:
  ImguiSdlInput();   // installs the filter; SDL is loaded (a window is open)
  ~ImguiSdlInput();  // removes it
  ImguiSdlInput(const ImguiSdlInput&) = delete;
  ImguiSdlInput& operator=(const ImguiSdlInput&) = delete;

  bool active = false;
  // Before ImGui's frame: the display size in pixels, the mouse state since the last frame.
  void BeginFrame(Vec2 displaySize, float deltaSeconds);

 private:
  static int Filter(void* self, SDL_Event* event);
  // True when the event is ImGui's alone.
  bool Take(const SDL_Event& event);
  Vec2 ToPixels(int x, int y) const;

  bool gamePress_ = false;  // the left button went down over the game and is still down
  bool clicked_[3] = {};    // went down since the last frame (a click within one frame counts)
  bool held_[3] = {};
  // A panel's press is seen where it was made: the frames of the press and of its release read
  // the mouse there (or where a drag with the button down took it), and a motion that came after
  // the release (the pointer a closing window uncovers) waits until ImGui has seen the release.
  bool clickPending_ = false;
  Vec2 clickAt_{0, 0};
  bool motionWaiting_ = false;
  Vec2 motionAt_{0, 0};
};

}  // namespace engine
