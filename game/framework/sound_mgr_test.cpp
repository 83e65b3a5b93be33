// The sound player: its two sources, music, volumes, and the cool-down of short sounds.
#include "game/framework/sound_mgr.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_test_clips.h"
#include "engine/audio/silent_audio.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"

namespace game {
namespace {

using engine::SilentAudio;

// The fixture holds four generated clips, a stage stepping 1/60 s, and the manager after its
// start. Tests read what reached the audio backend from its history instead of listening for it.
class SoundTest : public ::testing::Test {
 protected:
  SoundTest() {
    files.Write("Sound/shot.wav", engine::testclips::Wav(8000, 1, 800));  // 0.1 s
    files.Write("Sound/hit.wav", engine::testclips::Wav(8000, 1, 800));
    // The last argument counts frames per channel, so stereo does not halve the length: 16000 /
    // 8000 gives 2 s.
    files.Write("Sound/loop.wav", engine::testclips::Wav(8000, 2, 16000));   // 2 s
    files.Write("Sound/sting.wav", engine::testclips::Wav(8000, 1, 12000));  // 1.5 s
    mgr = SoundMgr::Instance();
    stage.Tick();  // the sources are built when it starts
  }
  // The cast is unchecked and holds only while the stage's world plays through SilentAudio.
  const std::vector<SilentAudio::Started>& played() {
    return static_cast<SilentAudio&>(engine::AudioBackend::Of(stage.world())).history();
  }
  size_t PlaysOf(const std::string& clip) {
    size_t n = 0;
    for (auto& p : played()) n += p.clip == clip;
    return n;
  }

  // Must stay above stage, whose initializer reads files.dir(); members are built in order of
  // declaration.
  engine::TempAssets files;
  engine::Stage stage{engine::Stage::Options{.assetsDir = files.dir(), .dt = 1.0f / 60}};
  SoundMgr* mgr = nullptr;
};

TEST_F(SoundTest, BuildsTheMusicAndSoundSourcesAsChildrenWhenItStarts) {
  engine::SceneObject& boot = mgr->object();
  ASSERT_EQ(boot.childCount(), 2u);
  EXPECT_EQ(boot.child(0)->name(), "musicBg");
  EXPECT_EQ(boot.child(1)->name(), "soundGo");
  EXPECT_EQ(mgr->bgSource.get(), boot.child(0)->Get<engine::AudioSource>());
  EXPECT_EQ(mgr->soundSource.get(), boot.child(1)->Get<engine::AudioSource>());
  EXPECT_TRUE(mgr->bgSource->loop());
  EXPECT_FALSE(mgr->soundSource->loop());
  EXPECT_FLOAT_EQ(mgr->playCD, 0.1f);
  // The source already exists here, so this 0 comes from a source without a clip, not from
  // GetMusicLength's null branch.
  EXPECT_EQ(mgr->GetMusicLength(), 0.0f) << "no music set yet";
}

TEST_F(SoundTest, MusicLoopsAndIsReplacedAndAMissingClipLeavesItPlaying) {
  mgr->PlayMusic("loop");
  EXPECT_FLOAT_EQ(mgr->GetMusicLength(), 2.0f);
  stage.Tick(300);  // five seconds: still looping
  EXPECT_TRUE(mgr->bgSource->isPlaying());
  mgr->PlayMusic("sting");
  EXPECT_FLOAT_EQ(mgr->GetMusicLength(), 1.5f);
  // PlayMusic returns before touching the source when no clip loads, so "sting" keeps its 1.5 s
  // and the history gains no third entry.
  mgr->PlayMusic("nope");
  EXPECT_TRUE(stage.log().Has(engine::LogLevel::Error, "Failed Load_Music from Sound/nope"));
  EXPECT_FLOAT_EQ(mgr->GetMusicLength(), 1.5f);
  EXPECT_EQ(played(), (std::vector<SilentAudio::Started>{{"loop", 1, true}, {"sting", 1, true}}));
}

TEST_F(SoundTest, VolumesAreSetOrClosed) {
  mgr->SetMusicVol(0.8f, true);
  EXPECT_EQ(mgr->bgSource->volume(), 0.0f);
  // The closed call stored 0, not 0.8, so reopening has to pass the volume again.
  mgr->SetMusicVol(0.8f, false);
  EXPECT_FLOAT_EQ(mgr->bgSource->volume(), 0.8f);
  mgr->SetSoundVo(0.3f, false);
  EXPECT_FLOAT_EQ(mgr->soundSource->volume(), 0.3f);
  mgr->SetSoundVo(0.3f, true);
  EXPECT_EQ(mgr->soundSource->volume(), 0.0f);
  EXPECT_FLOAT_EQ(mgr->bgSource->volume(), 0.8f);
}

TEST_F(SoundTest, ANameAskedAgainWithinTheCoolDownIsSkippedAndExactlyOnItPlays) {
  mgr->PlaySound("shot");
  mgr->PlaySound("shot");
  stage.Tick(5);  // 5/60 s
  mgr->PlaySound("shot");
  EXPECT_EQ(PlaysOf("shot"), 1u);
  stage.Tick(1);  // 6/60 s after the first: exactly the cool-down
  mgr->PlaySound("shot");
  EXPECT_EQ(PlaysOf("shot"), 2u);
  // Skipped requests do not move the cool-down's start.
  stage.Tick(3);
  // Skipped at 3/60 s. Had it moved the record, the next request would be only 3/60 s old, be
  // skipped as well, and leave the count at 2.
  mgr->PlaySound("shot");
  stage.Tick(3);
  mgr->PlaySound("shot");
  EXPECT_EQ(PlaysOf("shot"), 3u);
}

TEST(SoundCoolDown, ARequestExactlyOneCoolDownLaterPlaysAtEveryFrameStep) {
  // Summed float frame steps land a hair off 0.1 s; every step that lands on it must play,
  // late in a long run as well as early.
  for (float step : {1.0f / 60, 0.02f, 0.025f, 0.05f, 0.1f / 3, 0.01f}) {
    SCOPED_TRACE(step);
    engine::TempAssets files;
    files.Write("Sound/shot.wav", engine::testclips::Wav(8000, 1, 800));
    engine::Stage stage{engine::Stage::Options{.assetsDir = files.dir(), .dt = step}};
    SoundMgr* mgr = SoundMgr::Instance();
    // Lets rounding build up in the clock before the first request, and starts the manager, whose
    // sources PlaySound needs.
    stage.Tick(1000);
    // Rounded because the quotient can fall just short: 1.0f / 60 lies slightly above 1/60, so 0.1
    // / step is about 5.9999997 and truncation would give 5 steps instead of 6.
    const int steps = static_cast<int>(std::lround(0.1 / step));
    // A round lasts one cool-down, so its opening request comes exactly that long after the
    // previous round's. Twenty rounds give 20 plays; the early request in each adds none.
    for (int round = 0; round < 20; ++round) {
      mgr->PlaySound("shot");
      stage.Tick(steps - 1);
      mgr->PlaySound("shot");  // one step short: skipped
      stage.Tick(1);
    }
    auto& silent = static_cast<SilentAudio&>(engine::AudioBackend::Of(stage.world()));
    EXPECT_EQ(silent.history().size(), 20u);
  }
}

// The cool-down is kept per name, so "hit" is not held back by "shot", and PlayOnTop does not cut
// off the clip already sounding.
TEST_F(SoundTest, TwoNamesInOneFramePlayOnTopOfEachOther) {
  mgr->PlaySound("shot");
  mgr->PlaySound("hit");
  EXPECT_EQ(PlaysOf("shot") + PlaysOf("hit"), 2u);
  EXPECT_EQ(static_cast<SilentAudio&>(engine::AudioBackend::Of(stage.world())).soundingCount(), 2u);
  EXPECT_TRUE(mgr->soundSource->isPlaying());
}

TEST_F(SoundTest, WhileGameTimeStandsStillEveryRepeatIsSkipped) {
  mgr->PlaySound("shot");
  // With the clock stopped, each repeat is 0 s after the accepted one. The 30 ticks would cover
  // 0.5 s at normal speed, well past the cool-down.
  stage.world().time().timeScale = 0;
  for (int i = 0; i < 30; ++i) {
    stage.Tick();
    mgr->PlaySound("shot");
  }
  EXPECT_EQ(PlaysOf("shot"), 1u);
}

// PlaySound records the name before loading, so the second request returns without another load,
// which is why just one error is logged.
TEST_F(SoundTest, AClipThatCannotBeLoadedStillStartsItsCoolDown) {
  mgr->PlaySound("nope");
  mgr->PlaySound("nope");
  EXPECT_EQ(stage.log().Count(engine::LogLevel::Error), 1u);
  EXPECT_EQ(mgr->playRecord.count("nope"), 1u);
  EXPECT_TRUE(played().empty());
}

}  // namespace
}  // namespace game
