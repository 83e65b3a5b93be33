#pragma once
// SdlWindow: an SDL2 window with an OpenGL ES 3.0 context (resizable, high-density aware,
// multisampled where the driver allows), its events turned into InputState events, and frame
// pacing: vsync where the driver honours it, a sleep up to the frame's deadline otherwise.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/window.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowSettings {
  std::string title = "Shield Rush";
  int width = 540;  // desktop points
  int height = 960;
  int msaaSamples = 4;  // 0: none; falls back to none when the driver refuses
  bool vsync = true;
};

class SdlWindow : public Window {
 public:
  // Throws WindowError when there is no display or no OpenGL ES 3.0 context.
  static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  glm::ivec2 drawableSize() const override;
  glm::ivec2 windowSize() const;
  void PumpEvents(InputState& input) override;
  void Present(int targetFrameRate) override;

 private:
  SdlWindow(SDL_Window* window, void* context) : window_(window), context_(context) {}
  void Translate(const SDL_Event& event, InputState& input);
  Vec2 MouseToScreen(int x, int y) const;
  int TouchId(long long finger, bool release);
  void Pace(int targetFrameRate);

  SDL_Window* window_;
  void* context_;  // SDL_GLContext
  bool mousePressed_ = false;
  // The fingers down: SDL finger id and pointer id. A short list that keeps its room, so a
  // touch allocates nothing once a few fingers have been down.
  struct Touch {
    long long finger;
    int pointer;
  };
  std::vector<Touch> touches_;
  Touch* FindTouch(long long finger);
  std::chrono::steady_clock::time_point deadline_{};
  // In a page: what the drawing buffer's density is chosen from, again at each resize.
  bool softwareGl_ = false;
  int msaaSamples_ = 0;
};

}  // namespace engine
