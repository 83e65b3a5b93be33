// The program from the outside: flags, the boot's first lines, exit codes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_options.h"
#include "engine/core/wall_clock.h"
#include "engine/core/world.h"

namespace app {
namespace {

struct RunResult {
  std::string output;
  int status;
};

RunResult RunGameProcess(const std::string& args) {
  std::string cmd = std::string(SHIELDRUSH_BIN) + " " + args + " 2>&1";
  RunResult r{"", -1};
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) r.output.append(buf.data(), n);
  r.status = WEXITSTATUS(pclose(pipe));
  return r;
}

TEST(App, HeadlessRunBootsAndExitsCleanly) {
  char dir[] = "/tmp/shieldrush-app-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  RunResult r = RunGameProcess(std::string("--headless --frames 120 --data-dir ") + dir);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("[info]  Launch Awake Begin......"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("[info]  ZembraFrameWork Version:0.1.0"), std::string::npos);
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
  std::filesystem::remove_all(dir);
}

std::string StateHash(const std::string& output) {
  auto at = output.find("state hash: ");
  return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

TEST(App, SameSeedInputAndStepGiveTheSameFinalState) {
  char dir[] = "/tmp/shieldrush-app-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string d(dir);
  std::ofstream(d + "/play.txt") << "70 down 270 400\n72 drag 200 500\n75 up 150 600\n";
  std::ofstream(d + "/other.txt") << "70 down 270 400\n72 drag 400 300\n75 up 450 250\n";
  std::string common = " --headless --frames 200 --seed 7 --fixed-dt 0.0166667 --state-hash ";
  auto run = [&](const std::string& input, const std::string& data) {
    RunResult r =
        RunGameProcess(common + "--input " + d + "/" + input + " --data-dir " + d + "/" + data);
    EXPECT_EQ(r.status, 0) << r.output;
    return StateHash(r.output);
  };
  std::string first = run("play.txt", "a"), second = run("play.txt", "b");
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  EXPECT_NE(run("other.txt", "c"), first) << "the fingerprint must see where the hero went";
  std::filesystem::remove_all(dir);
}

TEST(App, BadArgumentsExitWithTwoAndSayWhy) {
  for (const char* args : {"--frames", "--frames ten", "--fixed-dt -1", "--bogus"}) {
    RunResult r = RunGameProcess(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.output.find("usage: shieldrush"), std::string::npos) << args;
  }
}

TEST(AppOptions, ParsesTheRunFlags) {
  const char* argv[] = {"shieldrush", "--headless", "--frames",   "5",  "--seed",     "9",
                        "--fixed-dt", "0.02",       "--data-dir", "/x", "--trace-bus"};
  std::string error;
  auto o = ParseArgs(static_cast<int>(std::size(argv)), const_cast<char**>(argv), error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->world.headless);
  EXPECT_EQ(o->frames, 5);
  EXPECT_EQ(o->world.seed, 9u);
  EXPECT_FLOAT_EQ(o->world.fixedDt, 0.02f);
  EXPECT_EQ(o->world.dataDir, "/x");
  EXPECT_TRUE(o->traceBus);
}

TEST(AppOptions, TodayMovesTheCalendarAndOpenNamesWindows) {
  std::string error;
  const char* argv[] = {"shieldrush", "--open",  "SignWindow", "--open",
                        "ShopWindow", "--today", "2027-01-05"};
  auto o = ParseArgs(static_cast<int>(std::size(argv)), const_cast<char**>(argv), error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->openWindows, (std::vector<std::string>{"SignWindow", "ShopWindow"}));
  EXPECT_EQ(o->world.dayShift, engine::WallClock::DaysFromToday(std::chrono::year(2027) / 1 / 5));
  {
    engine::World world(o->world);
    auto shifted = std::chrono::floor<std::chrono::days>(engine::WallClock::Now());
    auto real = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    EXPECT_EQ((shifted - real).count(), o->world.dayShift);
  }
  for (const char* bad : {"2027-02-30", "tomorrow", "2027-1-5"}) {
    const char* wrong[] = {"shieldrush", "--today", bad};
    EXPECT_FALSE(ParseArgs(3, const_cast<char**>(wrong), error)) << bad;
    EXPECT_EQ(error, std::string("--today expects a date YYYY-MM-DD, not ") + bad);
  }
}

}  // namespace
}  // namespace app
