// The device backend of windowed runs: nothing opens before the first sound, the first sound
// opens the device and plays, and a device that does not open leaves silent, stateful voices.
#include "engine/audio/device_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/audio/audio_test_clips.h"
#include "engine/audio/sound_clip.h"
#include "engine/core/log.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

class DeviceAudioTest : public ::testing::Test {
 protected:
  std::string bytes = testclips::Wav(8000, 1, 8000);  // 1 s
  std::optional<SoundClip> clip = SoundClip::Read(bytes, "second");
  Stage stage{Stage::Options{.dt = 0.1f}};
};

TEST_F(DeviceAudioTest, TheFirstSoundOpensTheDeviceAndPlays) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(clip);
  LogCapture log;
  DeviceAudio audio(stage.world());
  EXPECT_STREQ(audio.name(), "device");
  EXPECT_FALSE(audio.IsSounding(1));
  audio.Stop(1);  // no voice yet: nothing to stop, nothing opened
  audio.SetVolume(1, 0.5f);
  EXPECT_STREQ(audio.name(), "device");

  VoiceId voice = audio.Start(*clip, 0.5f, true);
  if (std::string(audio.name()) == "silent") GTEST_SKIP() << "no dummy audio driver here";
  EXPECT_STREQ(audio.name(), "sdl-mixer");
  ASSERT_NE(voice, 0u);
  EXPECT_TRUE(audio.IsSounding(voice));
  VoiceId second = audio.Start(*clip, 1, false);
  EXPECT_TRUE(audio.IsSounding(second));
  audio.Stop(voice);
  EXPECT_FALSE(audio.IsSounding(voice));
  EXPECT_TRUE(audio.IsSounding(second));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(DeviceAudioTest, ADeviceThatDoesNotOpenLeavesSilentVoicesAndIsTriedOnce) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ASSERT_TRUE(clip);
  LogCapture log;
  DeviceAudio audio(stage.world());
  VoiceId voice = audio.Start(*clip, 1, false);
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_STREQ(audio.name(), "silent");
  ASSERT_NE(voice, 0u);
  EXPECT_TRUE(audio.IsSounding(voice));  // for the clip's length, as on a machine without sound
  size_t said = log.Count(LogLevel::Info);
  EXPECT_GE(said, 1u);
  audio.Start(*clip, 1, false);
  EXPECT_EQ(log.Count(LogLevel::Info), said) << "the device is not asked again for every sound";
  stage.Tick(11);
  EXPECT_FALSE(audio.IsSounding(voice));
}

}  // namespace
}  // namespace engine
