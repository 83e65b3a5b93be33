// Sources on the silent backend: what plays, for how long, and what a test can read of it. This
// is also how a component plays a sound.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/assets/component_registry.h"
#include "engine/assets/object_builder.h"
#include "engine/audio/audio_setup.h"
#include "engine/audio/audio_test_clips.h"
#include "engine/audio/silent_audio.h"
#include "engine/audio/sound_clip.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"

namespace engine {
namespace {

// Each test gets its own asset folder and stage with a 0.1 s step, so a number of ticks translates
// directly into clip time.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    files.Write("Sound/half.wav", testclips::Wav(8000, 1, 4000));  // 0.5 s
    files.Write("Sound/tick.wav", testclips::Wav(8000, 1, 800));   // 0.1 s
  }
  // The path must name a sound that exists, since both pointers are dereferenced unchecked.
  const SoundClip& Clip(const char* path) {
    return *SoundClip::Of(*Resources::Of(stage.world()).Load(path));
  }
  // The cast relies on the stage's backend being the silent one, which
  // HeadlessWorldsGetTheSilentBackend checks by name.
  SilentAudio& audio() { return static_cast<SilentAudio&>(AudioBackend::Of(stage.world())); }
  AudioSource& NewSource() { return *stage.world().CreateObject("speaker")->Add<AudioSource>(); }

  TempAssets files;
  // Declared after files, because its options need the folder; it is also destroyed first, while
  // the folder object still exists.
  Stage stage{Stage::Options{.assetsDir = files.dir(), .dt = 0.1f}};
};

TEST_F(AudioSourceTest, HeadlessWorldsGetTheSilentBackend) {
  EXPECT_STREQ(AudioBackend::Of(stage.world()).name(), "silent");
}

TEST_F(AudioSourceTest, PlaySoundsForTheClipsLengthAndReplacesTheLastPlay) {
  AudioSource& source = NewSource();
  source.Play();  // no clip: nothing
  EXPECT_TRUE(audio().history().empty());
  source.SetClip(&Clip("Sound/half"));
  EXPECT_FLOAT_EQ(source.clipLength(), 0.5f);
  source.Play();
  // 0.4 s of the 0.5 s clip have passed.
  stage.Tick(4);
  EXPECT_TRUE(source.isPlaying());
  source.Play();  // from the start again: another 0.5 s, one voice
  // Now 0.8 s after the first Play but only 0.4 s after the second: still sounding proves that the
  // clip restarted.
  stage.Tick(4);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(audio().soundingCount(), 1u);
  // The fifth tick completes the 0.5 s of the second Play.
  stage.Tick(1);
  EXPECT_FALSE(source.isPlaying());
  // The history counts starts, so the replaced voice is still in it.
  EXPECT_EQ(audio().history().size(), 2u);
}

TEST_F(AudioSourceTest, LoopingClipSoundsUntilStopped) {
  AudioSource& source = NewSource();
  source.SetClip(&Clip("Sound/tick"));
  source.SetLoop(true);
  source.Play();
  // 2 s, twenty times the clip's 0.1 s: only a loop can still sound.
  stage.Tick(20);
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(audio().history(), (std::vector<SilentAudio::Started>{{"tick", 1, true}}));
}

TEST_F(AudioSourceTest, SoundsOnTopOverlapAndFollowTheVolume) {
  AudioSource& source = NewSource();
  source.SetClip(&Clip("Sound/half"));
  source.Play();
  source.PlayOnTop(Clip("Sound/tick"));
  source.PlayOnTop(Clip("Sound/tick"), 0.5f);
  // No tick has passed since the starts, so even the short clips overlap the main one.
  EXPECT_EQ(audio().soundingCount(), 3u);
  source.SetVolume(0.8f);
  // Voices are numbered from 1 in the order they started: 1 is the main clip, 3 the second sound
  // on top, whose scale gives 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(audio().VolumeOf(1), 0.8f);
  EXPECT_FLOAT_EQ(audio().VolumeOf(3), 0.4f);
  source.SetVolume(7);  // clamped
  EXPECT_FLOAT_EQ(source.volume(), 1.0f);
  source.Stop();
  EXPECT_EQ(audio().soundingCount(), 0u);
}

TEST_F(AudioSourceTest, ASourceThatStopsBeingActiveFallsSilentAndInactiveOnesDoNotPlay) {
  AudioSource& source = NewSource();
  source.SetClip(&Clip("Sound/half"));
  source.PlayOnTop(Clip("Sound/tick"));
  source.Play();
  // Deactivating the object disables the source, and OnDisable stops its main voice and the one on
  // top.
  source.object().SetActive(false);
  EXPECT_EQ(audio().soundingCount(), 0u);
  source.Play();
  // Still the two starts from before: the Play on the inactive source never reached the backend.
  EXPECT_EQ(audio().history().size(), 2u);
}

TEST_F(AudioSourceTest, TemplatesNameTheClipByPath) {
  // The type must be registered before Instantiate can build it from its name in the template.
  RegisterAudioComponents(ComponentRegistry::Of(stage.world()));
  files.Write("Prefab/Radio.json", R"({"kind": "template", "name": "Radio", "components": [
      {"type": "AudioSource", "clip": "Sound/half", "loop": true, "volume": 0.25},
      {"type": "AudioSource", "clip": "Sound/none"}]})");
  SceneObject* radio =
      Instantiate(stage.world(), *Resources::Of(stage.world()).Load("Prefab/Radio"));
  auto sources = radio->GetAll<AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  // Compares addresses: the template and the test must share one SoundClip for the same asset.
  EXPECT_EQ(sources[0]->clip(), &Clip("Sound/half"));
  EXPECT_TRUE(sources[0]->loop());
  EXPECT_FLOAT_EQ(sources[0]->volume(), 0.25f);
  // A missing clip costs only the sound: the component is still created, with a null clip and a
  // logged error.
  EXPECT_EQ(sources[1]->clip(), nullptr);
  EXPECT_TRUE(stage.log().Has(LogLevel::Error, "AudioSource on Radio: no sound at Sound/none"));
}

}  // namespace
}  // namespace engine
