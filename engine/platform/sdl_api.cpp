/*
 * Gives its callers one table of SDL function pointers. In the page it is filled from the linked
 * functions; on the desktop the first Load opens the library and resolves the names, and later
 * calls reuse that result, failure included.
 */
#include "engine/platform/sdl_api.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

// SDL is linked into the page's program: the table is the functions themselves.
const SdlApi* SdlApi::Load(std::string&) {
  static const SdlApi api = {
#define SR_SDL_LINKED(name) &::SDL_##name,
      SR_SDL_FUNCTIONS(SR_SDL_LINKED)
#undef SR_SDL_LINKED
  };
  return &api;
}

#else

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
  // Static because the lookup runs only once, while each later failing call still has to report
  // the reason.
  static std::string loadError;
  static const SdlApi* loaded = []() -> const SdlApi* {
    static SdlApi api;
    void* lib = SharedLibrary::Open("libSDL2-2.0.so.0", loadError);
    if (!lib) return nullptr;
    bool ok = true;
// The && stops at the first missing function, so its reason is not overwritten.
#define SR_SDL_FIND(name) ok = ok && SharedLibrary::Find(lib, "SDL_" #name, api.name, loadError);
    SR_SDL_FUNCTIONS(SR_SDL_FIND)
#undef SR_SDL_FIND
    return ok ? &api : nullptr;
  }();
  if (!loaded) error = loadError;
  return loaded;
}

#endif

}  // namespace engine
