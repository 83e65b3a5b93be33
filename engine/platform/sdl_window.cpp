#include "engine/platform/sdl_window.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/drawing_buffer.h"
#include "engine/platform/gl_driver.h"
#include "engine/platform/input_state.h"
#include "engine/platform/sdl_api.h"
#include "engine/platform/window_points.h"

namespace engine {
namespace {

// The SDL functions; loaded by SdlWindow::Open before anything here runs.
const SdlApi& Sdl() {
  std::string error;
  return *SdlApi::Load(error);
}

using Clock = std::chrono::steady_clock;

std::string SdlReason() {
  std::string reason = Sdl().GetError();
  return reason.empty() ? "unknown reason" : reason;
}

void RequestContext(int msaaSamples) {
  Sdl().GL_ResetAttributes();
  Sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  Sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Sdl().GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaaSamples > 0 ? 1 : 0);
  Sdl().GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaaSamples);
}

// Hidden until its context is made, so that a window made again does not flash on the screen.
// In a page the canvas's drawing buffer is sized by the window itself (its DrawingBuffer), not
// by SDL at the device's full density.
SDL_Window* NewWindow(const WindowSettings& s) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
#ifndef __EMSCRIPTEN__
  flags |= SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  return Sdl().CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            s.width, s.height, flags);
}

// One window and context, or nullptr with SDL's reason pending. A software renderer draws
// without multisampling: there every sample is the CPU's work and memory (at 540x960, 2x costs
// a software renderer 18 MiB and a good part of its frame), and a GPU never runs it; the
// window's surface takes its samples when the window is made, so it is made again without.
std::pair<SDL_Window*, SDL_GLContext> TryOpen(const WindowSettings& s, int msaaSamples) {
  RequestContext(msaaSamples);
  SDL_Window* window = NewWindow(s);
  if (!window) return {nullptr, nullptr};
  if (GlDriver driver = GlDriver::Of(window); msaaSamples > 0 && driver.software()) {
    Log::Info("the " + driver.name() + " software renderer draws without multisampling");
    Sdl().DestroyWindow(window);
    RequestContext(0);
    window = NewWindow(s);
    if (!window) return {nullptr, nullptr};
  }
  SDL_GLContext context = Sdl().GL_CreateContext(window);
  if (!context) {
    Sdl().DestroyWindow(window);
    return {nullptr, nullptr};
  }
  Sdl().ShowWindow(window);
  return {window, context};
}

Key FromSdl(SDL_Keycode code) {
  if (code >= SDLK_a && code <= SDLK_z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
      return Key::Return;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_F1:
      return Key::F1;
    default:
      return Key::Unknown;
  }
}

#ifdef __EMSCRIPTEN__
// Whether the browser renders WebGL on the CPU (SwiftShader, llvmpipe): the unmasked renderer's
// name, where the browser tells it.
// clang-format off
EM_JS(int, sr_software_webgl, (), {
  try {
    const gl = document.createElement("canvas").getContext("webgl2");
    const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
    const name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
    const lose = gl && gl.getExtension("WEBGL_lose_context");
    if (lose) lose.loseContext();
    return /SwiftShader|llvmpipe|softpipe|software/i.test(name) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
// clang-format on

// The touches the system cancelled (touchcancel), by identifier, until their SDL release is
// read: SDL reports a cancel as a release. Listened to on the window in the capture phase, so
// the set holds the touch before SDL's own handler on the canvas queues its release.
// clang-format off
EM_JS(void, sr_watch_touch_cancels, (), {
  if (globalThis.shieldrushCancelledTouches) return;
  const cancelled = globalThis.shieldrushCancelledTouches = new Set();
  window.addEventListener("touchcancel", (e) => {
    for (const t of e.changedTouches) cancelled.add(t.identifier);
  }, { capture: true, passive: true });
});
// clang-format on

// clang-format off
EM_JS(int, sr_touch_was_cancelled, (int identifier), {
  const cancelled = globalThis.shieldrushCancelledTouches;
  return cancelled && cancelled.delete(identifier) ? 1 : 0;
});
// clang-format on

glm::ivec2 CanvasCssSize() {
  double w = 0, h = 0;
  emscripten_get_element_css_size("#canvas", &w, &h);
  return {static_cast<int>(w + 0.5), static_cast<int>(h + 0.5)};
}
#endif

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& requested) {
  WindowSettings settings = requested;
#ifdef __EMSCRIPTEN__
  // In a page the canvas covers the page (its CSS): the window is its size in CSS pixels, the
  // drawing buffer that size times the density this device draws at (PumpEvents keeps both).
  glm::ivec2 css = CanvasCssSize();
  // clang-format off
  settings.width = css.x > 0 ? css.x : EM_ASM_INT({ return window.innerWidth; });
  settings.height = css.y > 0 ? css.y : EM_ASM_INT({ return window.innerHeight; });
  // clang-format on
  bool software = sr_software_webgl() != 0;
  DrawingBuffer buffer = DrawingBuffer::For(static_cast<float>(emscripten_get_device_pixel_ratio()),
                                            software, settings.msaaSamples);
  settings.msaaSamples = buffer.msaaSamples;
  Log::Info("drawing " + std::to_string(buffer.density) + " pixels a point with " +
            std::to_string(buffer.msaaSamples) + " samples" +
            (software ? " (WebGL on the CPU)" : ""));
  sr_watch_touch_cancels();
  // The browser paces the frames; a swap interval has no loop to apply to yet.
  settings.vsync = false;
#endif
  std::string error;
  if (!SdlApi::Load(error)) throw WindowError("cannot open a window: " + error);
  // Touches arrive as touches; SDL's mouse copies of them would double every press.
  Sdl().SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  Sdl().SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  Sdl().SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  // The game only ever asks for OpenGL ES, which SDL serves through EGL. Said up front, SDL on
  // X11 skips its GLX probe: a throwaway GLX context that would start a second instance of the
  // driver (on a software renderer, a second set of rasteriser threads) for the whole run.
  Sdl().SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  if (Sdl().InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw WindowError("cannot open a window: " + SdlReason());
  // Without a display SDL falls back to a driver that draws nowhere, whose made-up screen would
  // then be blamed for the window's size: say what is missing instead, unless it was asked for.
  const char* driver = Sdl().GetCurrentVideoDriver();
  std::string videoDriver = driver ? driver : "";
  const char* asked = Sdl().getenv("SDL_VIDEODRIVER");
  if ((videoDriver == "offscreen" || videoDriver == "dummy") && !(asked && videoDriver == asked)) {
    Sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw WindowError(
        "cannot open a window: there is no display (neither DISPLAY nor "
        "WAYLAND_DISPLAY names one); run under xvfb-run or give --headless");
  }
#ifndef __EMSCRIPTEN__
  // A window larger than the screen would be shrunk or cut by the window manager; say so instead.
  // (A page is as large as the browser makes it, whatever the screen.)
  SDL_Rect usable;
  if (Sdl().GetDisplayBounds(0, &usable) == 0 &&
      (settings.width > usable.w || settings.height > usable.h)) {
    Sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw WindowError("a " + std::to_string(settings.width) + "x" +
                      std::to_string(settings.height) + " window does not fit the display (" +
                      std::to_string(usable.w) + "x" + std::to_string(usable.h) + ")");
  }
#endif
  // Loaded once for the window's life, so that a window made again (TryOpen) keeps the driver
  // rather than unloading and loading it again.
  RequestContext(settings.msaaSamples);
  if (Sdl().GL_LoadLibrary(nullptr) != 0) {
    std::string reason = SdlReason();
    Sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw WindowError("no OpenGL ES 3.0 context: " + reason);
  }
  auto [window, context] = TryOpen(settings, settings.msaaSamples);
  if (!window && settings.msaaSamples > 0) std::tie(window, context) = TryOpen(settings, 0);
  if (!window) {
    std::string reason = SdlReason();
    Sdl().GL_UnloadLibrary();
    Sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw WindowError("no OpenGL ES 3.0 context: " + reason);
  }
  Sdl().GL_MakeCurrent(window, context);
  if (settings.vsync) Sdl().GL_SetSwapInterval(1);
  auto opened = std::unique_ptr<SdlWindow>(new SdlWindow(window, context));
#ifdef __EMSCRIPTEN__
  opened->softwareGl_ = software;
  opened->msaaSamples_ = requested.msaaSamples;
#endif
  return opened;
}

SdlWindow::~SdlWindow() {
  Sdl().GL_DeleteContext(context_);
  Sdl().DestroyWindow(window_);
  Sdl().GL_UnloadLibrary();
  Sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 SdlWindow::drawableSize() const {
  glm::ivec2 size;
#ifdef __EMSCRIPTEN__
  // The canvas's drawing buffer itself: SDL would answer with the window's size at its own
  // density.
  emscripten_get_canvas_element_size("#canvas", &size.x, &size.y);
#else
  Sdl().GL_GetDrawableSize(window_, &size.x, &size.y);
#endif
  return size;
}

glm::ivec2 SdlWindow::windowSize() const {
  glm::ivec2 size;
  Sdl().GetWindowSize(window_, &size.x, &size.y);
  return size;
}

void SdlWindow::PumpEvents(InputState& input) {
#ifdef __EMSCRIPTEN__
  // The canvas keeps to the page's size (a turned phone, a resized window), and its drawing
  // buffer to that size at this device's density (the pixel ratio changes with the browser's
  // zoom, or a window moved to another screen).
  glm::ivec2 page = CanvasCssSize();
  if (page.x > 0 && page.y > 0) {
    if (page != windowSize()) Sdl().SetWindowSize(window_, page.x, page.y);
    float density = DrawingBuffer::For(static_cast<float>(emscripten_get_device_pixel_ratio()),
                                       softwareGl_, msaaSamples_)
                        .density;
    glm::ivec2 buffer = glm::max(glm::ivec2(glm::round(glm::vec2(page) * density)), glm::ivec2(1));
    if (buffer != drawableSize()) emscripten_set_canvas_element_size("#canvas", buffer.x, buffer.y);
  }
#endif
  SDL_Event event;
  while (Sdl().PollEvent(&event)) Translate(event, input);
}

Vec2 SdlWindow::MouseToScreen(int x, int y) const {
  return WindowPointToScreen(Vec2(x, y), Vec2(windowSize()), Vec2(drawableSize()));
}

SdlWindow::Touch* SdlWindow::FindTouch(long long finger) {
  for (Touch& t : touches_)
    if (t.finger == finger) return &t;
  return nullptr;
}

int SdlWindow::TouchId(long long finger, bool release) {
  if (Touch* t = FindTouch(finger)) {
    int id = t->pointer;
    if (release) touches_.erase(touches_.begin() + (t - touches_.data()));
    return id;
  }
  // The smallest free id from 1, so that a lone finger is always pointer 1.
  auto used = [this](int id) {
    return std::any_of(touches_.begin(), touches_.end(),
                       [id](const Touch& t) { return t.pointer == id; });
  };
  int id = 1;
  while (used(id)) ++id;
  if (!release) touches_.push_back({finger, id});
  return id;
}

void SdlWindow::Translate(const SDL_Event& e, InputState& input) {
  using T = InputEventType;
  switch (e.type) {
    case SDL_QUIT:
      input.PushFromDevice({.type = T::Quit});
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        input.PushFromDevice({.type = T::FocusGained});
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        input.PushFromDevice({.type = T::FocusLost});
#ifdef __EMSCRIPTEN__
      // A page that is hidden (another tab, the phone's home screen) has lost the app's focus.
      if (e.window.event == SDL_WINDOWEVENT_SHOWN) input.PushFromDevice({.type = T::FocusGained});
      if (e.window.event == SDL_WINDOWEVENT_HIDDEN) input.PushFromDevice({.type = T::FocusLost});
#endif
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      input.PushFromDevice({.type = T::FocusGained});
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      input.PushFromDevice({.type = T::FocusLost});
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (Key k = FromSdl(e.key.keysym.sym); k != Key::Unknown)
        input.PushFromDevice(
            InputEvent::KeyEvent(e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, k));
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mousePressed_ = true;
      input.PushFromDevice(
          InputEvent::Pointer(T::PointerDown, MouseToScreen(e.button.x, e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mousePressed_) break;
      input.PushFromDevice(
          InputEvent::Pointer(T::PointerMove, MouseToScreen(e.motion.x, e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (!mousePressed_) break;
      mousePressed_ = false;
      input.PushFromDevice(
          InputEvent::Pointer(T::PointerUp, MouseToScreen(e.button.x, e.button.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      bool up = e.type == SDL_FINGERUP;
      if (e.type == SDL_FINGERMOTION && !FindTouch(e.tfinger.fingerId)) break;
      int id = TouchId(e.tfinger.fingerId, up);
      T type = e.type == SDL_FINGERDOWN ? T::PointerDown : (up ? T::PointerUp : T::PointerMove);
#ifdef __EMSCRIPTEN__
      if (up && sr_touch_was_cancelled(static_cast<int>(e.tfinger.fingerId)))
        type = T::PointerCancel;
#endif
      Vec2 p = TouchPointToScreen({e.tfinger.x, e.tfinger.y}, Vec2(drawableSize()));
      input.PushFromDevice(InputEvent::Pointer(type, p, id));
      break;
    }
    default:
      break;
  }
}

void SdlWindow::Present(int targetFrameRate) {
  Sdl().GL_SwapWindow(window_);
  Pace(targetFrameRate);
}

// Sleeps up to the frame's deadline. With a working vsync the swap has already waited and the
// sleep is nil; where vsync is missing or ignored (virtual displays), this keeps the rate.
void SdlWindow::Pace(int targetFrameRate) {
#ifdef __EMSCRIPTEN__
  // The browser calls each frame at the display's rate; a sleep would only stall the page.
  targetFrameRate = 0;
#endif
  if (targetFrameRate <= 0) return;
  auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / targetFrameRate));
  auto now = Clock::now();
  if (deadline_ == Clock::time_point{} || now - deadline_ > period) {
    // First frame, or a long stall: start afresh rather than rush to catch up.
    deadline_ = now + period;
    return;
  }
  // A millisecond of slack keeps a real vsync from being pushed past its blank.
  if (now < deadline_ - std::chrono::milliseconds(1)) std::this_thread::sleep_until(deadline_);
  deadline_ += period;
}

}  // namespace engine
