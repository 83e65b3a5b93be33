#include "engine/audio/sdl_mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>

#include "engine/audio/sound_clip.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kFirstChannels = 16;

int MixerVolume(float volume) {
  return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

struct SdlMixerAudio::Decoded {
  Mix_Chunk* chunk = nullptr;  // nullptr: the clip could not be decoded (logged once)
  ~Decoded() {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

// A machine without sound hardware has no ALSA device; asking ALSA anyway fills the console with
// its own errors. Such a machine can still have a sound server, so only ALSA is skipped, unless
// the user chose a driver.
static void SkipAlsaWithoutSoundHardware() {
#ifdef __EMSCRIPTEN__
  return;  // in a page the one driver is the browser's
#endif
  std::error_code ec;
  if (SDL_getenv("SDL_AUDIODRIVER") || std::filesystem::exists("/dev/snd", ec)) return;
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio,pipewire");
}

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::TryOpen() {
  SkipAlsaWithoutSoundHardware();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("audio: no audio system (") + SDL_GetError() + "); sounds are silent");
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Info(std::string("audio: no audio device (") + Mix_GetError() + "); sounds are silent");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio());
}

SdlMixerAudio::SdlMixerAudio() {
  Mix_AllocateChannels(kFirstChannels);
  channelVoice_.assign(kFirstChannels, 0);
}

SdlMixerAudio::~SdlMixerAudio() {
  Mix_HaltChannel(-1);
  chunks_.clear();  // chunks go while the device they were converted for is still open
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void* SdlMixerAudio::ChunkFor(const SoundClip& clip) {
  auto& decoded = chunks_[&clip];
  if (!decoded) {
    decoded = std::make_unique<Decoded>();
    std::string_view bytes = clip.bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    decoded->chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!decoded->chunk) Log::Error("audio: cannot decode " + clip.name() + ": " + Mix_GetError());
  }
  return decoded->chunk;
}

int SdlMixerAudio::FreeChannel() {
  int channel = Mix_GroupAvailable(-1);
  if (channel >= 0) return channel;
  int count = static_cast<int>(channelVoice_.size());
  Mix_AllocateChannels(count * 2);
  channelVoice_.resize(count * 2, 0);
  return count;
}

VoiceId SdlMixerAudio::Start(const SoundClip& clip, float volume, bool loop) {
  auto* chunk = static_cast<Mix_Chunk*>(ChunkFor(clip));
  if (!chunk) return 0;
  int channel = FreeChannel();
  Mix_Volume(channel, MixerVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    Log::Error("audio: cannot play " + clip.name() + ": " + Mix_GetError());
    return 0;
  }
  VoiceId id = nextId_++;
  if (VoiceId old = channelVoice_[channel]) voiceChannel_.erase(old);
  channelVoice_[channel] = id;
  voiceChannel_[id] = channel;
  return id;
}

int SdlMixerAudio::ChannelOf(VoiceId voice) const {
  auto it = voiceChannel_.find(voice);
  return it == voiceChannel_.end() ? -1 : it->second;
}

void SdlMixerAudio::Stop(VoiceId voice) {
  int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  voiceChannel_.erase(voice);
  channelVoice_[channel] = 0;
}

void SdlMixerAudio::SetVolume(VoiceId voice, float volume) {
  int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

bool SdlMixerAudio::IsSounding(VoiceId voice) const {
  int channel = ChannelOf(voice);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace engine
