#pragma once
// MixerApi: the SDL_mixer functions the audio device calls, looked up in the SDL_mixer library
// the first time an audio device is opened (see SdlApi): headless runs never load it. Where
// SDL_mixer is linked into the program (the page) the table holds the linked functions. One
// source per platform: mixer_api_loaded.cpp, mixer_api_linked.cpp.

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace engine {

// The functions of the table, each Mix_<name>.
#define SR_MIXER_FUNCTIONS(X) \
  X(AllocateChannels)         \
  X(CloseAudio)               \
  X(FreeChunk)                \
  X(GroupAvailable)           \
  X(HaltChannel)              \
  X(Init)                     \
  X(LoadWAV_RW)               \
  X(OpenAudio)                \
  X(PlayChannel)              \
  X(Playing)                  \
  X(Quit)                     \
  X(Volume)

struct MixerApi {
#define SR_MIXER_FIELD(name) decltype(&::Mix_##name) name;
  SR_MIXER_FUNCTIONS(SR_MIXER_FIELD)
#undef SR_MIXER_FIELD

  // The table, loaded on first use; null when the library or one of its functions is missing,
  // with the reason in `error`.
  static const MixerApi* Load(std::string& error);
};

}  // namespace engine
