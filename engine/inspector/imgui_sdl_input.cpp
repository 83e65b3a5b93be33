#include "engine/inspector/imgui_sdl_input.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "engine/platform/sdl_api.h"

namespace engine {
namespace {

const SdlApi& Sdl() {
  std::string error;
  return *SdlApi::Load(error);
}

int ButtonIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// Whether a point lies on one of the windows drawn last frame (ImGui's own hover flag is as of
// the last frame's mouse position, which a press after a quick move has left).
bool OverPanel(ImVec2 p) {
  for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
    if (window->WasActive && !window->Hidden && window->Rect().Contains(p)) return true;
  return false;
}

// A press on a panel is the inspector's, and so is any press while a pop-up list is open (it
// closes the list).
bool WantsPress(ImVec2 p) {
  return OverPanel(p) || !ImGui::GetCurrentContext()->OpenPopupStack.empty();
}

void SetModifiers(ImGuiIO& io, Uint16 mod) {
  io.KeyShift = (mod & KMOD_SHIFT) != 0;
  io.KeyCtrl = (mod & KMOD_CTRL) != 0;
  io.KeyAlt = (mod & KMOD_ALT) != 0;
  io.KeySuper = (mod & KMOD_GUI) != 0;
}

}  // namespace

ImguiSdlInput::ImguiSdlInput() {
  ImGuiIO& io = ImGui::GetIO();
  // ImGui 1.86 reads keys by index: SDL's scancodes.
  const std::pair<ImGuiKey_, int> keys[] = {
      {ImGuiKey_Tab, SDL_SCANCODE_TAB},
      {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
      {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},
      {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
      {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},
      {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
      {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN},
      {ImGuiKey_Home, SDL_SCANCODE_HOME},
      {ImGuiKey_End, SDL_SCANCODE_END},
      {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
      {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
      {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
      {ImGuiKey_Space, SDL_SCANCODE_SPACE},
      {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
      {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
      {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
      {ImGuiKey_A, SDL_SCANCODE_A},
      {ImGuiKey_C, SDL_SCANCODE_C},
      {ImGuiKey_V, SDL_SCANCODE_V},
      {ImGuiKey_X, SDL_SCANCODE_X},
      {ImGuiKey_Y, SDL_SCANCODE_Y},
      {ImGuiKey_Z, SDL_SCANCODE_Z},
  };
  for (auto [key, scancode] : keys) io.KeyMap[key] = scancode;
  Sdl().SetEventFilter(&ImguiSdlInput::Filter, this);
}

ImguiSdlInput::~ImguiSdlInput() { Sdl().SetEventFilter(nullptr, nullptr); }

int ImguiSdlInput::Filter(void* self, SDL_Event* event) {
  return static_cast<ImguiSdlInput*>(self)->Take(*event) ? 0 : 1;
}

Vec2 ImguiSdlInput::ToPixels(int x, int y) const {
  // Mouse positions are in the window's points; ImGui draws in the drawable's pixels.
  SDL_Window* window = Sdl().GL_GetCurrentWindow();
  if (!window) return Vec2(x, y);
  int w = 0, h = 0, pw = 0, ph = 0;
  Sdl().GetWindowSize(window, &w, &h);
  Sdl().GL_GetDrawableSize(window, &pw, &ph);
  if (w <= 0 || h <= 0) return Vec2(x, y);
  return Vec2(x * static_cast<float>(pw) / w, y * static_cast<float>(ph) / h);
}

bool ImguiSdlInput::Take(const SDL_Event& e) {
  if (!active || !ImGui::GetCurrentContext()) return false;
  ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      Vec2 p = ToPixels(e.motion.x, e.motion.y);
      if (clickPending_ && !held_[0]) {
        motionWaiting_ = true;
        motionAt_ = p;
      } else {
        if (clickPending_) clickAt_ = p;  // a drag with the button down
        motionWaiting_ = false;
        io.MousePos = ImVec2(p.x, p.y);
      }
      return !gamePress_;
    }
    case SDL_MOUSEBUTTONDOWN: {
      int i = ButtonIndex(e.button.button);
      if (e.button.which == SDL_TOUCH_MOUSEID || i < 0) return false;
      Vec2 p = ToPixels(e.button.x, e.button.y);
      io.MousePos = ImVec2(p.x, p.y);
      if (!gamePress_ && WantsPress(io.MousePos)) {
        clicked_[i] = held_[i] = true;
        clickPending_ = true;
        clickAt_ = p;
        return true;
      }
      if (i == 0) gamePress_ = true;
      return false;
    }
    case SDL_MOUSEBUTTONUP: {
      int i = ButtonIndex(e.button.button);
      if (e.button.which == SDL_TOUCH_MOUSEID || i < 0) return false;
      if (i == 0 && gamePress_) {
        gamePress_ = false;
        return false;
      }
      held_[i] = false;
      return true;
    }
    case SDL_MOUSEWHEEL:
      io.MouseWheel += static_cast<float>(e.wheel.y);
      io.MouseWheelH += static_cast<float>(e.wheel.x);
      return io.WantCaptureMouse;
    case SDL_TEXTINPUT:
      io.AddInputCharactersUTF8(e.text.text);
      return io.WantTextInput;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.keysym.sym == SDLK_F1) return false;
      int code = e.key.keysym.scancode;
      if (code >= 0 && code < IM_ARRAYSIZE(io.KeysDown)) io.KeysDown[code] = e.type == SDL_KEYDOWN;
      SetModifiers(io, e.key.keysym.mod);
      // Keys typed into a field are not the game's; a key that went down for the game comes up
      // for it too.
      return io.WantCaptureKeyboard && e.type == SDL_KEYDOWN;
    }
    default:
      return false;
  }
}

void ImguiSdlInput::BeginFrame(Vec2 displaySize, float deltaSeconds) {
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(displaySize.x, displaySize.y);
  io.DisplayFramebufferScale = ImVec2(1, 1);
  io.DeltaTime = deltaSeconds > 0 ? deltaSeconds : 1.0f / 60.0f;
  bool down = false;
  for (int i = 0; i < 3; ++i) {
    io.MouseDown[i] = clicked_[i] || held_[i];
    down = down || io.MouseDown[i];
    clicked_[i] = false;
  }
  if (clickPending_) {
    io.MousePos = ImVec2(clickAt_.x, clickAt_.y);
    clickPending_ = down;  // until ImGui has seen the release there
  } else if (motionWaiting_) {
    io.MousePos = ImVec2(motionAt_.x, motionAt_.y);
    motionWaiting_ = false;
  }
}

}  // namespace engine
