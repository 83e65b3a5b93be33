// MixerApi on the desktop: SDL_mixer is looked up when the first audio device opens, so that a
// headless run never loads it.
#include "engine/platform/mixer_api.h"
#include "engine/platform/sdl_api.h"

namespace engine {

const MixerApi* MixerApi::Load(std::string& error) {
  static std::string loadError;
  static const MixerApi* loaded = []() -> const MixerApi* {
    static MixerApi api;
    void* lib = SharedLibrary::Open("libSDL2_mixer-2.0.so.0", loadError);
    if (!lib) return nullptr;
    bool ok = true;
#define SR_MIXER_FIND(name) ok = ok && SharedLibrary::Find(lib, "Mix_" #name, api.name, loadError);
    SR_MIXER_FUNCTIONS(SR_MIXER_FIND)
#undef SR_MIXER_FIND
    return ok ? &api : nullptr;
  }();
  if (!loaded) error = loadError;
  return loaded;
}

}  // namespace engine
