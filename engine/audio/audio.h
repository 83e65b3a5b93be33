#pragma once
// Audio: what the game hears.
//   SoundClip      a WAV or OGG asset with its length, read once from the asset's bytes
//   AudioSource    a component that plays one clip (looping or not) and sounds on top of it
//   AudioBackend   the seam to the sound output, one per World:
//     DeviceAudio    the machine's audio device, opened with the first sound
//     SdlMixerAudio  SDL2_mixer on that device
//     SilentAudio    no output, but honest state: a sound "plays" for its clip's length
//   InstallAudio   picks the backend for a World; RegisterAudioComponents for templates

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_setup.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_clip.h"
