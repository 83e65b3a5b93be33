// Two real starts of the game on one data folder, each in a process of its own that is killed
// the moment it is done: what the player earned in the first is there in the second.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/world.h"
#include "engine/runtime/engine_runtime.h"
#include "engine/testing/stage.h"
#include "game/boot/launch.h"
#include "game/framework/send.h"
#include "game/logic/currency_mgr.h"
#include "game/logic/grade_mgr.h"
#include "game/logic/score_mgr.h"
#include "game/logic/settings_mgr.h"
#include "game/logic/shop_mgr.h"
#include "game/logic/sign_mgr.h"
#include "game/logic/task_mgr.h"
#include "game/sdk/sdk_services.h"

namespace game {
namespace {

// Runs `body` in a child process and returns what it answered. The child never shuts down: it
// is killed right after answering, so nothing is saved on the way out.
std::string InChild(const std::function<std::string()>& body) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    std::string answer;
    try {
      answer = body();
    } catch (const std::exception& e) {
      answer = std::string("failed: ") + e.what();
    }
    if (write(pipeFds[1], answer.data(), answer.size()) < 0) _exit(2);
    close(pipeFds[1]);
    kill(getpid(), SIGKILL);
  }
  close(pipeFds[1]);
  std::string answer;
  char buffer[512];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
  close(pipeFds[0]);
  waitpid(child, nullptr, 0);
  return answer;
}

// The boot of the game: the boot object's Launch loads the shipped tables and starts every
// service in order. The bus and the tables start empty, as in a new process.
std::unique_ptr<engine::World> Boot(const std::string& dataDir) {
  SignMgr::Instance().today = &SignDate::Today;
  engine::WorldOptions options;
  options.assetsDir = engine::Stage::DefaultAssetsDir();
  options.dataDir = dataDir;
  options.fixedDt = 1.0f / 60;
  auto world = std::make_unique<engine::World>(options);
  engine::InstallEngine(*world);
  world->CreateObject("Boot")->Add<Launch>();
  // Up to the first activation, which the app-events service reports a frame after the boot.
  AppEventsService& appEvents = SdkServices::Of(*world).appEvents();
  for (int i = 0; i < 120 && !appEvents.IsInitialized(); ++i) world->Tick(options.fixedDt);
  return world;
}

std::string Progress() {
  std::string items, tasks, days;
  for (auto& item : ShopMgr::Instance().itemInfoList)
    items += fmt::format("{}{}", item->refShop->ItemId, "UCL"[static_cast<int>(item->itemState)]);
  for (auto& task : TaskMgr::Instance().taskInfoList)
    tasks += task->taskState == TaskState::Complete ? "C" : "D";
  for (auto& day : SignMgr::Instance().signInfoList)
    days += "CSL"[static_cast<int>(day->signState)];
  return fmt::format(
      "gold={} grade={} exp={} best={} score={} use={} music={} items={} tasks={} "
      "signDay={} days={} last={}",
      CurrencyMgr::Instance().Gold(), GradeMgr::Instance().CurGrade(),
      GradeMgr::Instance().CurExp(), ScoreMgr::Instance().BestScore(), ScoreMgr::Instance().Score(),
      ShopMgr::Instance().UseItemId(), SettingsMgr::Instance().OpenMusic(), items, tasks,
      SignMgr::Instance().SignDay(), days, SignMgr::Instance().LastSignedTime());
}

TEST(BootTwice, WhatWasEarnedSurvivesAndWhatBelongsToOneRunDoesNot) {
  engine::Stage stage;  // its folder
  std::string dir = stage.dataDir() + "/saves";
  std::string today = SignDate::MidnightText(SignDate::Today());

  std::string first = InChild([&] {
    auto world = Boot(dir);
    std::string fresh = Progress();
    CurrencyMgr::Instance().SetGold(777);
    GradeMgr::Instance().SetCurExp(250);  // grade 2, 50 left over
    ScoreMgr::Instance().SetScore(40);
    ScoreMgr::Instance().SetBestScore(300);  // completes tasks 3 to 5; task 5 unlocks item 5
    ShopMgr::Instance().SetUseItemId(5);
    SignMgr::Instance().TrySign(1);  // +100 gold
    SettingsMgr::Instance().SetOpenMusic(false);
    return fresh;
  });
  EXPECT_EQ(first,
            "gold=0 grade=1 exp=0 best=0 score=0 use=0 music=true items=0U1L2L3L4L5L "
            "tasks=DDDDD signDay=0 days=CLLLLLL last=" +
                SignDate::MidnightText(SignDate::Date{std::chrono::sys_days(SignDate::Today()) -
                                                      std::chrono::days(1)}));

  std::string second = InChild([&] {
    auto world = Boot(dir);
    return Progress();
  });
  EXPECT_EQ(second,
            "gold=877 grade=2 exp=0 best=300 score=0 use=5 music=false items=0C1L2L3L4L5U "
            "tasks=DDCCC signDay=1 days=SLLLLLL last=" +
                today);

  // Each start reported an activation after the attribution start.
  std::ifstream reports(dir + "/reports.jsonl");
  std::vector<std::string> kinds;
  for (std::string line; std::getline(reports, line);)
    for (const char* kind : {"start", "activation"})
      if (line.find(std::string("\"report\":\"") + kind + "\"") != std::string::npos)
        kinds.push_back(kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"start", "activation", "start", "activation"}));
}

// A data folder that cannot be made or written: the game boots and plays on an in-memory store,
// and the log says so once.
TEST(BootUnwritable, TheGameRunsOnWithOneError) {
  engine::Stage stage;
  std::ofstream(stage.dataDir() + "/file") << "not a folder";
  std::string dir = stage.dataDir() + "/file/saves";
  std::string answer = InChild([&] {
    engine::LogCapture log;
    auto world = Boot(dir);
    CurrencyMgr::Instance().SetGold(50);
    SignMgr::Instance().TrySign(1);
    // Only the store speaks of the folder; this test does not register the screens, so their
    // templates' errors are not counted.
    std::vector<std::string> aboutFolder;
    for (auto& text : log.Texts(engine::LogLevel::Error))
      if (text.find(dir) != std::string::npos) aboutFolder.push_back(text);
    return fmt::format("gold={} signDay={} errors={} {}", CurrencyMgr::Instance().Gold(),
                       SignMgr::Instance().SignDay(), aboutFolder.size(),
                       aboutFolder.empty() ? "" : aboutFolder[0].substr(0, 33));
  });
  EXPECT_EQ(answer, "gold=150 signDay=1 errors=1 Preferences: cannot keep saves in");
}

}  // namespace
}  // namespace game
