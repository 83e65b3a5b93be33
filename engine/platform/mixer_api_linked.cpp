// MixerApi where SDL_mixer is linked into the program (the page): the table is the functions
// themselves.
#include "engine/platform/mixer_api.h"

namespace engine {

const MixerApi* MixerApi::Load(std::string&) {
  static const MixerApi api = {
#define SR_MIXER_LINKED(name) &::Mix_##name,
      SR_MIXER_FUNCTIONS(SR_MIXER_LINKED)
#undef SR_MIXER_LINKED
  };
  return &api;
}

}  // namespace engine
