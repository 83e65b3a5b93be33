// Hello, audio: a source plays a clip for the clip's length. A headless World gets the silent
// backend, which keeps the same time and state as a device would.
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_test_clips.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"

namespace engine {
namespace {

TEST(AudioHello, ASourcePlaysItsClipForTheClipsLength) {
  TempAssets files;
  files.Write("Sound/chime.wav", testclips::Wav(8000, 1, 2000));  // a quarter of a second
  Stage stage({.assetsDir = files.dir(), .dt = 0.1f});
  const SoundClip* chime = SoundClip::Of(*Resources::Of(stage.world()).Load("Sound/chime"));
  ASSERT_NE(chime, nullptr);
  auto* source = stage.world().CreateObject("Speaker")->Add<AudioSource>();
  source->SetClip(chime);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  stage.Tick(2);
  EXPECT_TRUE(source->isPlaying());
  stage.Tick(2);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_STREQ(AudioBackend::Of(stage.world()).name(), "silent");
}

}  // namespace
}  // namespace engine
