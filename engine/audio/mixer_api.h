#pragma once
// MixerApi: the SDL_mixer functions the audio device calls, looked up in the SDL_mixer library
// the first time an audio device is opened (see SdlApi): headless runs never load it.

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <string>

namespace engine {

struct MixerApi {
  decltype(&::Mix_AllocateChannels) AllocateChannels;
  decltype(&::Mix_CloseAudio) CloseAudio;
  decltype(&::Mix_FreeChunk) FreeChunk;
  decltype(&::Mix_GroupAvailable) GroupAvailable;
  decltype(&::Mix_HaltChannel) HaltChannel;
  decltype(&::Mix_Init) Init;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&::Mix_OpenAudio) OpenAudio;
  decltype(&::Mix_PlayChannel) PlayChannel;
  decltype(&::Mix_Playing) Playing;
  decltype(&::Mix_Quit) Quit;
  decltype(&::Mix_Volume) Volume;

  // The table, loaded on first use; null when the library or one of its functions is missing,
  // with the reason in `error`.
  static const MixerApi* Load(std::string& error);
};

}  // namespace engine
