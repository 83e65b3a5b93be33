#include "engine/platform/sdl_api.h"

#include <dlfcn.h>

namespace engine {

void* SharedLibrary::Open(const char* name, std::string& error) {
  void* library = dlopen(name, RTLD_NOW | RTLD_GLOBAL);
  if (!library) {
    const char* reason = dlerror();
    error = reason ? reason : std::string("cannot load ") + name;
  }
  return library;
}

void* SharedLibrary::FindAddress(void* library, const char* symbol, std::string& error) {
  dlerror();
  void* address = dlsym(library, symbol);
  if (!address) error = std::string("no ") + symbol + " in the loaded library";
  return address;
}

const SdlApi* SdlApi::Load(std::string& error) {
  static std::string loadError;
  static const SdlApi* loaded = [] () -> const SdlApi* {
    static SdlApi api;
    void* lib = SharedLibrary::Open("libSDL2-2.0.so.0", loadError);
    if (!lib) return nullptr;
    bool ok = true;
    auto find = [&](const char* name, auto& fn) {
      ok = ok && SharedLibrary::Find(lib, name, fn, loadError);
    };
    find("SDL_CreateWindow", api.CreateWindow);
    find("SDL_DestroyWindow", api.DestroyWindow);
    find("SDL_GL_CreateContext", api.GL_CreateContext);
    find("SDL_GL_DeleteContext", api.GL_DeleteContext);
    find("SDL_GL_GetDrawableSize", api.GL_GetDrawableSize);
    find("SDL_GL_MakeCurrent", api.GL_MakeCurrent);
    find("SDL_GL_ResetAttributes", api.GL_ResetAttributes);
    find("SDL_GL_SetAttribute", api.GL_SetAttribute);
    find("SDL_GL_SetSwapInterval", api.GL_SetSwapInterval);
    find("SDL_GL_SwapWindow", api.GL_SwapWindow);
    find("SDL_GetError", api.GetError);
    find("SDL_GetWindowSize", api.GetWindowSize);
    find("SDL_InitSubSystem", api.InitSubSystem);
    find("SDL_PollEvent", api.PollEvent);
    find("SDL_QuitSubSystem", api.QuitSubSystem);
    find("SDL_RWFromConstMem", api.RWFromConstMem);
    find("SDL_SetHint", api.SetHint);
    find("SDL_getenv", api.getenv);
    return ok ? &api : nullptr;
  }();
  if (!loaded) error = loadError;
  return loaded;
}

}  // namespace engine
