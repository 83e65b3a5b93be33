/*
 * Resolves the SDL_mixer functions at run time into one table shared by the whole process. The
 * lookup runs once, in the initializer of a static local; later calls return the remembered table,
 * or null with the remembered reason.
 */
#include "engine/audio/mixer_api.h"

#include "engine/platform/sdl_api.h"

namespace engine {

const MixerApi* MixerApi::Load(std::string& error) {
  static std::string loadError;
  static const MixerApi* loaded = []() -> const MixerApi* {
    static MixerApi api;
    void* lib = SharedLibrary::Open("libSDL2_mixer-2.0.so.0", loadError);
    if (!lib) return nullptr;
    bool ok = true;
    auto find = [&](const char* name, auto& fn) {
      // After a failed lookup the && skips the remaining ones, so loadError is not overwritten by
      // a later name.
      ok = ok && SharedLibrary::Find(lib, name, fn, loadError);
    };
    find("Mix_AllocateChannels", api.AllocateChannels);
    find("Mix_CloseAudio", api.CloseAudio);
    find("Mix_FreeChunk", api.FreeChunk);
    find("Mix_GroupAvailable", api.GroupAvailable);
    find("Mix_HaltChannel", api.HaltChannel);
    find("Mix_Init", api.Init);
    find("Mix_LoadWAV_RW", api.LoadWAV_RW);
    find("Mix_OpenAudio", api.OpenAudio);
    find("Mix_PlayChannel", api.PlayChannel);
    find("Mix_Playing", api.Playing);
    find("Mix_Quit", api.Quit);
    find("Mix_Volume", api.Volume);
    return ok ? &api : nullptr;
  }();
  if (!loaded) error = loadError;
  return loaded;
}

}  // namespace engine
