#pragma once
// SdlApi: the SDL functions the window and the audio device call, looked up in the SDL library
// the first time a window or an audio device is opened. The program is not linked against SDL
// (nor SDL_mixer), so a headless run never loads them, nor the display, sound and codec
// libraries they pull in.

#include <SDL2/SDL.h>

#include <string>

namespace engine {

struct SdlApi {
  decltype(&::SDL_CreateWindow) CreateWindow;
  decltype(&::SDL_DestroyWindow) DestroyWindow;
  decltype(&::SDL_GL_CreateContext) GL_CreateContext;
  decltype(&::SDL_GL_DeleteContext) GL_DeleteContext;
  decltype(&::SDL_GL_GetDrawableSize) GL_GetDrawableSize;
  decltype(&::SDL_GL_MakeCurrent) GL_MakeCurrent;
  decltype(&::SDL_GL_ResetAttributes) GL_ResetAttributes;
  decltype(&::SDL_GL_SetAttribute) GL_SetAttribute;
  decltype(&::SDL_GL_SetSwapInterval) GL_SetSwapInterval;
  decltype(&::SDL_GL_SwapWindow) GL_SwapWindow;
  decltype(&::SDL_GetError) GetError;
  decltype(&::SDL_GetWindowSize) GetWindowSize;
  decltype(&::SDL_InitSubSystem) InitSubSystem;
  decltype(&::SDL_PollEvent) PollEvent;
  decltype(&::SDL_QuitSubSystem) QuitSubSystem;
  decltype(&::SDL_RWFromConstMem) RWFromConstMem;
  decltype(&::SDL_SetHint) SetHint;
  decltype(&::SDL_getenv) getenv;

  // The table, loaded on first use; null when the library or one of its functions is missing,
  // with the reason in `error`.
  static const SdlApi* Load(std::string& error);
};

// Opens a shared library and looks up functions in it, for the libraries loaded on demand.
class SharedLibrary {
 public:
  // The library's handle, or null with dlerror's reason in `error`. Libraries stay loaded.
  static void* Open(const char* name, std::string& error);
  // Looks up `symbol`; false (with the reason in `error`) when it is missing.
  template <typename F>
  static bool Find(void* library, const char* symbol, F& out, std::string& error) {
    out = reinterpret_cast<F>(FindAddress(library, symbol, error));
    return out != nullptr;
  }

 private:
  static void* FindAddress(void* library, const char* symbol, std::string& error);
};

}  // namespace engine
