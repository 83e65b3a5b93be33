// What play earns, through the real controls of the first level: the shipped winning and losing
// plays as input files, the in-game screen's labels and buttons, the end-of-level panel, the
// shop's buttons and the hero's shield.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/level_stage.h"
#include "engine/platform/prefs.h"
#include "engine/render/mesh_drawer.h"
#include "engine/ui/input_script.h"
#include "engine/ui/text.h"
#include "game/boot/load_scene_mgr.h"
#include "game/logic/currency_mgr.h"
#include "game/logic/level_reward_mgr.h"
#include "game/logic/score_mgr.h"
#include "game/ui/game_over_window.h"
#include "game/ui/main_window.h"
#include "game/ui/shop_item_look.h"
#include "game/ui/window_mgr.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The shipped play's lines up to its frame `last`, then `more`.
std::string Play(const std::string& name, int last, const std::string& more) {
  std::ifstream in(std::string(SR_SOURCE_ASSETS) + "/../app/plays/" + name + ".txt");
  std::string out, line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    int frame = 0;
    if (words >> frame && frame <= last) out += line + "\n";
  }
  return out + more;
}

class PlayRewards : public testing::Test {
 protected:
  PlayRewards() : level(1.0f / 30) {}
  ~PlayRewards() override { fs::remove(script_); }

  // Boots the level with the input file and plays it to its frame `until`.
  void Run(const std::string& input, long until) {
    std::ofstream(script_) << input;
    std::string error;
    ASSERT_NE(engine::InputScript::Install(level.world(), script_, error), nullptr) << error;
    level.Boot();
    PlayTo(until);
  }
  void PlayTo(long frame) {
    while (level.world().time().frameCount < frame) level.stage.Tick();
  }
  std::string Label(engine::Text* text) { return text ? text->text : "(none)"; }
  int Stored(const char* key) { return engine::Prefs::Of(level.world()).GetInt(key, 0); }
  engine::Color ShieldFace() {
    for (auto* drawer : level.hero().shield->GetInChildren<engine::MeshDrawer>(true))
      if (drawer->object().name() == "face") return drawer->color;
    ADD_FAILURE() << "the shield has no face";
    return {};
  }
  game::MainWindow& screen() { return *game::MainWindow::Instance(); }
  game::GameOverWindow* panel() {
    auto& windows = game::WindowMgr::Instance();
    return windows.IsOpen("GameOverWindow") ? game::GameOverWindow::Instance() : nullptr;
  }

  LevelStage level;
  // A file of this process's own: ctest runs the tests of this fixture side by side.
  std::string script_ = testing::TempDir() + "play_rewards_input." + std::to_string(getpid()) +
                        "." + testing::UnitTest::GetInstance()->current_test_info()->name() +
                        ".txt";
};

TEST_F(PlayRewards, AWonLevelShowsItsRewardsAndTheShieldItUnlocksIsWornFromTheShop) {
  Run(Play("win", 277,
           "340 click btnShop\n350 click item5\n360 click btnClose\n380 click btnEnd\n"
           // after END, as the shipped play does: the shield held toward the nearest enemy
           "410 down 207.6 306.0\n412 up 207.8 307.2\n428 down 245.9 438.2\n720 quit\n"),
      10);
  const engine::Color classic = ShieldFace();  // item 0: the level's own look
  const engine::Color guardClassic =
      level.hero().object().Find("line/guard")->Get<engine::MeshDrawer>()->color;
  PlayTo(330);
  EXPECT_EQ(ShieldFace(), classic);

  // The panel and the labels show what the level earned, as it is stored.
  ASSERT_NE(panel(), nullptr) << "the end-of-level panel is open";
  int score = game::ScoreMgr::Instance().Score();
  int gold = Stored("Gold");
  EXPECT_GE(score, 300) << "the best score completes the task of item 5";
  EXPECT_EQ(gold, score / 5);
  EXPECT_EQ(Stored("BestScore"), score);
  EXPECT_EQ(Label(panel()->txtTitle.get()), "VICTORY");
  EXPECT_EQ(Label(panel()->txtScore.get()), "SCORE " + std::to_string(score));
  EXPECT_EQ(Label(panel()->txtBest.get()), "NEW BEST!");
  EXPECT_EQ(Label(panel()->txtGold.get()), "+" + std::to_string(gold) + " GOLD");
  EXPECT_EQ(Label(panel()->txtExp.get()), "+100 EXP");
  EXPECT_EQ(Label(screen().txtScore.get()), "SCORE " + std::to_string(score));
  EXPECT_EQ(Label(screen().txtBest.get()), "BEST " + std::to_string(score));
  EXPECT_EQ(Label(screen().txtGold.get()), "GOLD " + std::to_string(gold));
  EXPECT_EQ(Label(screen().txtGrade.get()), "LV 1  XP 100/200");
  EXPECT_EQ(Stored("TaskComplete5"), 1);
  EXPECT_EQ(Stored("UnLockItemId5"), 1);

  // The shop holds the fight while it is open; the item chosen there is worn at once.
  PlayTo(345);
  EXPECT_EQ(level.world().time().timeScale, 0);
  double heldAt = level.world().time().time;
  PlayTo(355);
  EXPECT_EQ(level.world().time().time, heldAt);
  EXPECT_EQ(Stored("UseItemID"), 5);
  EXPECT_EQ(ShieldFace(), game::ShopItemLook::Of(5).color);
  PlayTo(365);
  EXPECT_EQ(level.world().time().timeScale, 1);

  // END: a new level, its score at 0, the panel closed, and the shield kept.
  PlayTo(385);
  EXPECT_EQ(panel(), nullptr);
  EXPECT_EQ(Label(screen().txtScore.get()), "SCORE 0");
  EXPECT_EQ(ShieldFace(), game::ShopItemLook::Of(5).color);
  EXPECT_EQ(Stored("GameTimes"), 2);

  // A bullet on the raised shield flashes it, and the flash ends in the item's colour, which
  // the guard in front of the hero wears too.
  const engine::Color onyx = game::ShopItemLook::Of(5).color;
  long flashedAt = -1;
  while (level.world().time().frameCount < 700 && (flashedAt < 0 || ShieldFace() != onyx)) {
    level.stage.Tick();
    if (flashedAt < 0 && ShieldFace() != onyx) flashedAt = level.world().time().frameCount;
  }
  EXPECT_GE(flashedAt, 0) << "a bullet struck the raised shield";
  EXPECT_EQ(ShieldFace(), onyx) << "the flash ended in the item's colour";
  engine::SceneObject* guard = level.hero().object().Find("line/guard");
  ASSERT_NE(guard, nullptr);
  EXPECT_NE(guard->Get<engine::MeshDrawer>()->color, guardClassic);
  EXPECT_EQ(level.stage.log().Count(engine::LogLevel::Error), 0u);
}

TEST_F(PlayRewards, ADeathEndsTheLevelInDefeatAndTheRestartCountsARelive) {
  Run(Play("lose", 109, "140 quit\n"), 105);
  ASSERT_EQ(level.hero().state, game::PlayerState::Dead);
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(Label(panel()->txtTitle.get()), "DEFEAT");
  EXPECT_EQ(Label(panel()->txtGold.get()), "+0 GOLD");
  EXPECT_EQ(Stored("Gold"), 0);
  EXPECT_EQ(Stored("ReliveTimes"), 0);

  level.Click("btnRestart");
  level.stage.Tick(2);
  EXPECT_EQ(panel(), nullptr);
  EXPECT_EQ(Stored("ReliveTimes"), 1);
  EXPECT_EQ(Stored("GameTimes"), 2);
}

// The sign-in screen from its button: the fight holds while it is open, and the day's gold shows
// on the in-game screen at once.
TEST_F(PlayRewards, TheSignInButtonOpensTheCalendarOverAHeldFightAndItsGoldShows) {
  Run("20 click btnSign\n30 click btnCanGet\n40 click btnClose\n60 quit\n", 25);
  EXPECT_TRUE(game::WindowMgr::Instance().IsOpen("SignWindow"));
  EXPECT_EQ(level.world().time().timeScale, 0);
  PlayTo(35);
  EXPECT_EQ(Stored("Gold"), 100);  // day 1 of assets/refdata/sign.txt
  EXPECT_EQ(Label(screen().txtGold.get()), "GOLD 100");
  PlayTo(45);
  EXPECT_FALSE(game::WindowMgr::Instance().IsOpen("SignWindow"));
  EXPECT_EQ(level.world().time().timeScale, 1);
}

// The item in use is worn from the boot on, and by the hero of a level loaded again.
TEST_F(PlayRewards, TheShieldInUseIsWornFromTheBootAndAfterTheLevelIsLoadedAgain) {
  engine::Prefs& save = engine::Prefs::Of(level.world());
  save.SetInt("UnLockItemId3", 1);
  save.SetInt("UseItemID", 3);
  level.Boot();
  EXPECT_EQ(ShieldFace(), game::ShopItemLook::Of(3).color);
  for (const char* scene : {"Figures", "Main"}) {
    game::LoadSceneMgr::Instance().LoadScene(scene, game::GameState::Main, true);
    level.stage.Tick(30);
  }
  ASSERT_NE(game::PlayerCtrl::Existing(), nullptr);
  EXPECT_EQ(ShieldFace(), game::ShopItemLook::Of(3).color);
}

}  // namespace
}  // namespace app
