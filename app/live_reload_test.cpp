// --watch: a table edited in the resource folder is read again while the frames run; a broken
// edit keeps the values the game had and says why.
#include "app/live_reload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/game_components.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/object_builder.h"
#include "engine/core/world.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"
#include "game/boot/game_state_mgr.h"
#include "game/logic/shop_mgr.h"
#include "game/refdata/ref_data_mgr.h"
#include "game/refdata/ref_sign.h"
#include "game/ui/shop_window.h"
#include "game/ui/window_mgr.h"

namespace app {
namespace {

const char* kHead = "Sign-in calendar\nDay\tRewardType\tRewardNum\n";

int32_t Reward(int32_t day) {
  auto it = game::RefSign::cacheMap.find(day);
  return it == game::RefSign::cacheMap.end() ? -1 : it->second->RewardNum;
}

TEST(LiveReload, AnEditedTableIsReadAgainAndABrokenOneKeepsTheOldValues) {
  engine::TempAssets files;
  files.Write("refdata/sign.txt",
              std::string(kHead) + "1\tCoin\t100\n2\tCoin\t150\n3\tCoin\t200\n");
  engine::Stage stage(engine::Stage::Options{.assetsDir = files.dir()});
  game::RefDataMgr::LoadGeneric<int32_t, game::RefSign>(game::RefSign::cacheMap);
  ASSERT_EQ(Reward(2), 150);
  LiveReload::Install(stage.world());
  auto& log = stage.log();

  // Day 3 dropped: the linter's warning, as tablecheck words it, and the new values.
  files.Write("refdata/sign.txt",
              std::string(kHead) + "1\tCoin\t100\n2\tCoin\t175\n4\tCoin\t300\n");
  ASSERT_TRUE(stage.TickUntil([] { return Reward(2) == 175; }, 60))
      << "not reloaded within a second";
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

// A shop table taken while the game runs reaches the shop itself, its open screen included; a
// refdata/ folder replaced by another one (a checkout, a copy) is taken and watched as well.
TEST(LiveReload, AnEditedShopTableReachesTheShopAndAReplacedFolderStaysWatched) {
  namespace fs = std::filesystem;
  engine::TempAssets files;
  fs::copy(SR_SOURCE_ASSETS, files.dir(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  engine::Stage stage(engine::Stage::Options{
      .assetsDir = files.dir(),
      .setup = [](engine::World& w) { RegisterGameComponents(engine::ComponentRegistry::Of(w)); }});
  ASSERT_TRUE(engine::LoadScene(stage.world(), "scenes/Main"));
  ASSERT_TRUE(stage.TickUntil(
      [] { return game::GameStateMgr::Instance().curState == game::GameState::Main; }));
  LiveReload::Install(stage.world());
  game::WindowMgr::Instance().OpenWindow("ShopWindow");
  stage.Tick(30);
  auto& shop = game::ShopMgr::Instance();
  auto* window =
      dynamic_cast<game::ShopWindow*>(game::WindowMgr::Instance().GetWindow("ShopWindow"));
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(shop.itemInfoList.size(), 6u);
  ASSERT_FALSE(shop.GetItemInfo(1)->CanUnLock()) << "500 gold, and the save has none";

  const std::string head = "Shop items\nItemId\tUnLockType\tParam\tDesc\n";
  const std::string rows = "0\tNone\t0\tThe classic shield\n1\tGold\t0\tOwn {0} gold\n";
  files.Write("refdata/shop.txt", head + rows + "7\tGold\t10\tNew {0}\n");
  ASSERT_TRUE(stage.TickUntil([&] { return shop.itemInfoList.size() == 3; }, 60))
      << "the shop was not rebuilt within a second";
  EXPECT_TRUE(shop.GetItemInfo(1)->CanUnLock()) << "the price is now 0";
  EXPECT_EQ(shop.GetItemInfo(1)->GetDesc(), "Own 0 gold");
  ASSERT_NE(shop.GetItemInfo(7), nullptr);
  ASSERT_GE(window->itemProxyList.size(), 3u);
  EXPECT_EQ(window->itemProxyList[2]->shopItemInfo, shop.GetItemInfo(7))
      << "the open shop shows it";

  // The folder replaced whole: its tables are taken, and later edits in it too.
  fs::rename(files.dir() + "/refdata", files.dir() + "/refdata.old");
  fs::create_directory(files.dir() + "/refdata");
  for (const char* table : {"sign.txt", "task.txt"})
    fs::copy_file(files.dir() + "/refdata.old/" + table, files.dir() + "/refdata/" + table);
  std::ofstream(files.dir() + "/refdata/shop.txt") << head << rows;
  ASSERT_TRUE(stage.TickUntil([&] { return shop.itemInfoList.size() == 2; }, 60))
      << "the new folder's table was not taken";
  files.Write("refdata/shop.txt", head + rows + "8\tNone\t0\tx\n9\tNone\t0\ty\n");
  ASSERT_TRUE(stage.TickUntil([&] { return shop.itemInfoList.size() == 4; }, 60))
      << "the new folder is not watched";
  files.Write("refdata.old/shop.txt", head + rows);
  stage.Tick(30);
  EXPECT_EQ(shop.itemInfoList.size(), 4u) << "the folder moved away is no longer the tables'";
}

}  // namespace
}  // namespace app
