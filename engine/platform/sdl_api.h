#pragma once
// SdlApi: the SDL functions the window and the audio device call, looked up in the SDL library
// the first time a window or an audio device is opened. The desktop program is not linked
// against SDL (nor SDL_mixer), so a headless run never loads them, nor the display, sound and
// codec libraries they pull in. The web build links SDL statically: there the table holds the
// linked functions themselves.

#include <SDL.h>

#include <string>

namespace engine {

// The functions of the table, each SDL_<name>.
#define SR_SDL_FUNCTIONS(X) \
  X(CreateWindow)           \
  X(DestroyWindow)          \
  X(getenv)                 \
  X(GetCurrentVideoDriver)  \
  X(GetDisplayBounds)       \
  X(GetError)               \
  X(GetWindowSize)          \
  X(GL_CreateContext)       \
  X(GL_DeleteContext)       \
  X(GL_GetCurrentWindow)    \
  X(GL_GetDrawableSize)     \
  X(GL_GetProcAddress)      \
  X(GL_LoadLibrary)         \
  X(GL_MakeCurrent)         \
  X(GL_ResetAttributes)     \
  X(GL_SetAttribute)        \
  X(GL_SetSwapInterval)     \
  X(GL_SwapWindow)          \
  X(GL_UnloadLibrary)       \
  X(InitSubSystem)          \
  X(PollEvent)              \
  X(QuitSubSystem)          \
  X(RWFromConstMem)         \
  X(SetEventFilter)         \
  X(SetHint)                \
  X(SetWindowSize)          \
  X(ShowWindow)

struct SdlApi {
#define SR_SDL_FIELD(name) decltype(&::SDL_##name) name;
  SR_SDL_FUNCTIONS(SR_SDL_FIELD)
#undef SR_SDL_FIELD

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
