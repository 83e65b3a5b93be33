// --watch: a table edited in the resource folder is read again while the frames run; a broken
// edit keeps the values the game had and says why.
#include "app/live_reload.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"
#include "game/refdata/ref_data_mgr.h"
#include "game/refdata/ref_sign.h"

namespace app {
namespace {

const char* kHead = "Sign-in calendar\nDay\tRewardType\tRewardNum\n";

int32_t Reward(int32_t day) {
  auto it = game::RefSign::cacheMap.find(day);
  return it == game::RefSign::cacheMap.end() ? -1 : it->second->RewardNum;
}

TEST(LiveReload, AnEditedTableIsReadAgainAndABrokenOneKeepsTheOldValues) {
  engine::TempAssets files;
  files.Write("refdata/sign.txt", std::string(kHead) + "1\tCoin\t100\n2\tCoin\t150\n3\tCoin\t200\n");
  engine::Stage stage(engine::Stage::Options{.assetsDir = files.dir()});
  game::RefDataMgr::LoadGeneric<int32_t, game::RefSign>(game::RefSign::cacheMap);
  ASSERT_EQ(Reward(2), 150);
  LiveReload::Install(stage.world());
  auto& log = stage.log();

  // Day 3 dropped: the linter's warning, as tablecheck words it, and the new values.
  files.Write("refdata/sign.txt", std::string(kHead) + "1\tCoin\t100\n2\tCoin\t175\n4\tCoin\t300\n");
  ASSERT_TRUE(stage.TickUntil([] { return Reward(2) == 175; }, 60)) << "not reloaded within a second";
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "reload: refdata/sign.txt loaded"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "sign: the calendar skips day 3; the days after it can never be signed"));
  EXPECT_EQ(Reward(3), -1);
  EXPECT_EQ(Reward(4), 300);

  // A reward type that does not exist, then a text that lost its field line: both refused.
  const std::string broken[] = {std::string(kHead) + "1\tCoin\t100\n2\tCoins\t999\n",
                                "1\tCoin\t5\n"};
  for (const std::string& text : broken) {
    SCOPED_TRACE(text);
    log.Clear();
    files.Write("refdata/sign.txt", text);
    ASSERT_TRUE(stage.TickUntil(
        [&] { return log.HasPrefix(engine::LogLevel::Error, "reload: refdata/sign.txt: "); }, 60));
    EXPECT_EQ(Reward(2), 175);
    EXPECT_EQ(Reward(4), 300);
    EXPECT_FALSE(log.Has(engine::LogLevel::Info, "reload: refdata/sign.txt loaded"));
  }

  // Settings that do not load leave the running ones; the frames go on.
  float step = stage.world().settings().fixedStep;
  log.Clear();
  files.Write("settings.json", "{\"fixedStep\": ");
  ASSERT_TRUE(stage.TickUntil(
      [&] { return log.HasPrefix(engine::LogLevel::Error, "reload: settings.json: "); }, 60));
  EXPECT_EQ(stage.world().settings().fixedStep, step);
  EXPECT_TRUE(stage.world().settings().HasTag("Player"));
  long frame = stage.world().time().frameCount;
  stage.Tick(3);
  EXPECT_EQ(stage.world().time().frameCount, frame + 3);
}

}  // namespace
}  // namespace app
