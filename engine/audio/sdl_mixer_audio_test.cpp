// The device backend on SDL's dummy driver: clips decode and voices start, sound and stop.
#include "engine/audio/sdl_mixer_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_test_clips.h"
#include "engine/audio/sound_clip.h"
#include "engine/core/log.h"

namespace engine {
namespace {

TEST(SdlMixerAudio, PlaysAndStopsVoicesOnADevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  LogCapture log;
  auto audio = SdlMixerAudio::TryOpen();
  if (!audio) GTEST_SKIP() << "no dummy audio driver here";
  std::string bytes = testclips::Wav(8000, 1, 80000);  // 10 s
  auto clip = SoundClip::Read(bytes, "long");
  ASSERT_TRUE(clip);

  // More voices than the first channels: the backend adds channels.
  std::vector<VoiceId> voices;
  for (int i = 0; i < 20; ++i) voices.push_back(audio->Start(*clip, 0.5f, i == 0));
  for (VoiceId v : voices) EXPECT_TRUE(audio->IsSounding(v)) << v;
  audio->Stop(voices[3]);
  EXPECT_FALSE(audio->IsSounding(voices[3]));
  EXPECT_TRUE(audio->IsSounding(voices[4]));

  EXPECT_EQ(log.Count(LogLevel::Error), 0u);

  // Headers a reader accepts but no decoder can play: refused, and said once.
  std::string fake = testclips::OggVorbis(44100, 2, 44100);
  auto undecodable = SoundClip::Read(fake, "fake");
  ASSERT_TRUE(undecodable);
  EXPECT_EQ(audio->Start(*undecodable, 1, false), 0u);
  EXPECT_EQ(audio->Start(*undecodable, 1, false), 0u);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.HasPrefix(LogLevel::Error, "audio: cannot decode fake: "));
}

}  // namespace
}  // namespace engine
