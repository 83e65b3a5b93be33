/*
 * Plays voices on SDL_mixer channels. Start gets the decoded clip from ChunkFor and a channel from
 * FreeChannel, then writes a fresh id into channelVoice_; Stop, SetVolume and IsSounding search
 * that table for the id. Reusing a channel overwrites its old id, so a caller still holding that
 * id cannot disturb the new voice.
 */
#include "engine/audio/sdl_mixer_audio.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/sound_clip.h"
#include "engine/core/log.h"
#include "engine/platform/browser_page.h"
#include "engine/platform/mixer_api.h"
#include "engine/platform/sdl_api.h"

namespace engine {
namespace {

constexpr int kFirstChannels = 16;

// The SDL and SDL_mixer functions; loaded by SdlMixerAudio::TryOpen before anything here runs.
const SdlApi& Sdl() {
  std::string error;
  return *SdlApi::Load(error);
}

const MixerApi& Mixer() {
  std::string error;
  return *MixerApi::Load(error);
}

int MixerVolume(float volume) {
  // Adding 0.5 before the cast rounds to the nearest step: with a maximum of 128, 0.7 gives 89.6,
  // then 90.1, and so 90 rather than 89.
  return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

struct SdlMixerAudio::Decoded {
  Mix_Chunk* chunk = nullptr;  // nullptr: the clip could not be decoded (logged once)
  ~Decoded() {
    if (chunk) Mixer().FreeChunk(chunk);
  }
};

// A machine without sound hardware has no ALSA device; asking ALSA anyway fills the console with
// its own errors. Such a machine can still have a sound server, so only ALSA is skipped, unless
// the user chose a driver.
static void SkipAlsaWithoutSoundHardware() {
  if constexpr (!kChoosesAudioDriver) return;
  std::error_code ec;
  // With the error_code overload, a path that cannot be examined counts as absent instead of
  // throwing.
  if (Sdl().getenv("SDL_AUDIODRIVER") || std::filesystem::exists("/dev/snd", ec)) return;
  Sdl().SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio,pipewire");
}

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::TryOpen() {
  std::string error;
  if (!SdlApi::Load(error) || !MixerApi::Load(error)) {
    Log::Info("audio: no audio library (" + error + "); sounds are silent");
    return nullptr;
  }
  // This has to come before the audio subsystem starts, because SDL reads the driver hint while it
  // picks a driver.
  SkipAlsaWithoutSoundHardware();
  if (Sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("audio: no audio system (") + Sdl().GetError() + "); sounds are silent");
    return nullptr;
  }
  Mixer().Init(MIX_INIT_OGG);
  if (Mixer().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Info(std::string("audio: no audio device (") + Sdl().GetError() + "); sounds are silent");
    // No object exists yet whose destructor could clean up, so the steps already taken are undone
    // here, last one first.
    Mixer().Quit();
    Sdl().QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio());
}

SdlMixerAudio::SdlMixerAudio() {
  Mixer().AllocateChannels(kFirstChannels);
  channelVoice_.assign(kFirstChannels, 0);
}

SdlMixerAudio::~SdlMixerAudio() {
  // Channel -1 means all of them; they are halted first so that no channel is still playing a
  // chunk when it is freed.
  Mixer().HaltChannel(-1);
  chunks_.clear();  // chunks go while the device they were converted for is still open
  Mixer().CloseAudio();
  Mixer().Quit();
  Sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

void* SdlMixerAudio::ChunkFor(const SoundClip& clip) {
  // The key is the clip's address, so a clip must stay in place as long as its entry. The entry
  // remains even when decoding fails, which keeps later starts from trying again.
  auto& decoded = chunks_[&clip];
  if (!decoded) {
    decoded = std::make_unique<Decoded>();
    std::string_view bytes = clip.bytes();
    SDL_RWops* rw = Sdl().RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands rw to the loader, which closes it whether or not decoding succeeds.
    decoded->chunk = rw ? Mixer().LoadWAV_RW(rw, 1) : nullptr;
    if (!decoded->chunk)
      Log::Error("audio: cannot decode " + clip.name() + ": " + Sdl().GetError());
  }
  return decoded->chunk;
}

int SdlMixerAudio::FreeChannel() {
  int channel = Mixer().GroupAvailable(-1);
  if (channel >= 0) return channel;
  int count = static_cast<int>(channelVoice_.size());
  Mixer().AllocateChannels(count * 2);
  channelVoice_.resize(count * 2, 0);
  // The old count is the index of the first added channel: with 16 busy, the table grows to 32 and
  // channel 16 is returned.
  return count;
}

VoiceId SdlMixerAudio::Start(const SoundClip& clip, float volume, bool loop) {
  auto* chunk = static_cast<Mix_Chunk*>(ChunkFor(clip));
  if (!chunk) return 0;
  int channel = FreeChannel();
  // A channel keeps the level of its previous voice, so the volume is set before the mixer can
  // play the first samples.
  Mixer().Volume(channel, MixerVolume(volume));
  if (Mixer().PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    Log::Error("audio: cannot play " + clip.name() + ": " + Sdl().GetError());
    return 0;
  }
  VoiceId id = nextId_++;
  channelVoice_[channel] = id;
  return id;
}

int SdlMixerAudio::ChannelOf(VoiceId voice) const {
  // 0 marks unused entries in channelVoice_, so searching for it would find a channel without a
  // voice.
  if (voice == 0) return -1;
  auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
  return it == channelVoice_.end() ? -1 : static_cast<int>(it - channelVoice_.begin());
}

void SdlMixerAudio::Stop(VoiceId voice) {
  int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mixer().HaltChannel(channel);
  channelVoice_[channel] = 0;
}

void SdlMixerAudio::SetVolume(VoiceId voice, float volume) {
  int channel = ChannelOf(voice);
  if (channel >= 0) Mixer().Volume(channel, MixerVolume(volume));
}

bool SdlMixerAudio::IsSounding(VoiceId voice) const {
  int channel = ChannelOf(voice);
  // A voice that ran out leaves its id in the table, so the mixer has the last word.
  return channel >= 0 && Mixer().Playing(channel) != 0;
}

}  // namespace engine
