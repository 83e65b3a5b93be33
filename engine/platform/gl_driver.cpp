#include "engine/platform/gl_driver.h"

#include <SDL.h>

#ifndef __EMSCRIPTEN__
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL_syswm.h>
#endif

#include "engine/platform/sdl_api.h"

namespace engine {

GlDriver GlDriver::Of([[maybe_unused]] SDL_Window* window) {
  GlDriver driver;
#ifndef __EMSCRIPTEN__
  // The window system's handles come from SDL_syswm.h, which brings in Xlib's: only here.
  std::string error;
  const SdlApi* sdl = SdlApi::Load(error);
  decltype(&::SDL_GetWindowWMInfo) getWindowInfo = nullptr;
  void* library = sdl ? SharedLibrary::Open("libSDL2-2.0.so.0", error) : nullptr;
  if (!window || !library ||
      !SharedLibrary::Find(library, "SDL_GetWindowWMInfo", getWindowInfo, error))
    return driver;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!getWindowInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return driver;
  // SDL has already opened EGL on the window's display; for the same native display EGL hands
  // back the same, initialised, EGLDisplay.
  auto getDisplay = reinterpret_cast<PFNEGLGETDISPLAYPROC>(sdl->GL_GetProcAddress("eglGetDisplay"));
  auto driverName = reinterpret_cast<PFNEGLGETDISPLAYDRIVERNAMEPROC>(
      sdl->GL_GetProcAddress("eglGetDisplayDriverName"));
  if (!getDisplay || !driverName) return driver;
  EGLDisplay display = getDisplay(reinterpret_cast<EGLNativeDisplayType>(info.info.x11.display));
  const char* name = display == EGL_NO_DISPLAY ? nullptr : driverName(display);
  if (name) driver.name_ = name;
#endif
  return driver;
}

}  // namespace engine
