// What the player hears and feels, played from the boot through the control surface: the music
// while the in-game screen is up, a sound at each of the game's events, short vibrations on a
// body hit and a kill and a long one on defeat; and the settings screen's two switches, stored,
// silencing the game or its vibrations.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/level_stage.h"
#include "engine/audio/silent_audio.h"
#include "engine/platform/silent_vibration.h"
#include "game/framework/sound_mgr.h"
#include "game/logic/settings_mgr.h"

namespace app {
namespace {

using engine::Vec3;

class SoundAndVibration : public ::testing::Test {
 protected:
  engine::SilentAudio& audio() {
    return static_cast<engine::SilentAudio&>(engine::AudioBackend::Of(level.world()));
  }
  engine::SilentVibration& vibration() {
    return static_cast<engine::SilentVibration&>(engine::Vibration::Of(level.world()));
  }
  // The clips started from the `from`th start on.
  std::vector<std::string> Started(size_t from = 0) {
    std::vector<std::string> names;
    for (size_t i = from; i < audio().history().size(); ++i)
      names.emplace_back(audio().history()[i].clip);
    return names;
  }
  static bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  bool MusicPlays() { return game::SoundMgr::Existing()->IsMusicPlaying(); }
  // Stands the hero in the open until it is shot.
  void ShotInTheOpen() {
    level.HoldThenRush({-2, 0, -8}, 0.05f);
    ASSERT_TRUE(level.stage.TickUntil([&] { return level.hero().state == game::PlayerState::Dead; },
                                      level.Frames(6)));
  }
  void ClickAll(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      level.Click(name);
      level.Wait(0.3f);  // the screens' animations
    }
  }

  LevelStage level;
};

TEST_F(SoundAndVibration, TheGameSoundsAndVibratesAtItsEvents) {
  level.Boot();
  level.stage.Tick();
  ASSERT_EQ(audio().history().size(), 1u);
  EXPECT_EQ(audio().history()[0], (engine::SilentAudio::Started{"bgm", 1, true}));
  EXPECT_TRUE(MusicPlays());

  ShotInTheOpen();
  std::vector<std::string> heard = Started();
  for (const char* name : {"rush", "shot", "bodyHit", "defeat"})
    EXPECT_TRUE(Has(heard, name)) << name;
  ASSERT_EQ(vibration().requests().size(), 2u);
  EXPECT_EQ(vibration().requests()[0].frame, vibration().requests()[1].frame);
  EXPECT_LT(vibration().requests()[0].seconds, vibration().requests()[1].seconds);  // then defeat

  // A kill: the enemy nearest the start, rushed through.
  size_t before = audio().history().size();
  level.Click("btnRestart");
  level.Wait(0.5f);
  Vec3 enemy = level.enemy(3).transform().position();
  level.HoldThenRush({-2, 0, -8}, 0.05f);
  level.HoldThenRush(enemy, 0.05f);
  ASSERT_EQ(level.enemy(3).state, game::EnemyState::Dead);
  heard = Started(before);
  EXPECT_TRUE(Has(heard, "tap"));  // the restart button
  EXPECT_TRUE(Has(heard, "enemyHit"));
  EXPECT_EQ(vibration().requests().size(), 3u);
  EXPECT_EQ(level.stage.log().Count(engine::LogLevel::Error), 0u);
}

TEST_F(SoundAndVibration, TheSettingsSwitchesAreStoredAndSilenceTheGameOrItsVibrations) {
  level.Boot();
  ClickAll({"btnSetting", "btnMusic", "btnClose"});
  EXPECT_FALSE(game::SettingsMgr::Instance().OpenMusic());
  EXPECT_TRUE(game::SettingsMgr::Instance().OpenVirate());
  EXPECT_FALSE(MusicPlays());
  size_t before = audio().history().size();
  ShotInTheOpen();
  EXPECT_EQ(Started(before), std::vector<std::string>{});
  EXPECT_EQ(vibration().requests().size(), 2u);  // vibrations still on: the body hit, the defeat

  ClickAll({"btnRestart", "btnSetting", "btnMusic", "btnVibration", "btnClose"});
  EXPECT_TRUE(game::SettingsMgr::Instance().OpenMusic());
  EXPECT_FALSE(game::SettingsMgr::Instance().OpenVirate());
  EXPECT_TRUE(MusicPlays());
  size_t buzzes = vibration().requests().size();
  ShotInTheOpen();
  EXPECT_EQ(vibration().requests().size(), buzzes);
  EXPECT_TRUE(Has(Started(before), "defeat"));
}

}  // namespace
}  // namespace app
