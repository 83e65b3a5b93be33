// --watch from the outside: the game running headless on a copy of the resource folder while
// its sign-in table and a template are edited, well and badly. Each edit is logged, and the game
// runs on through the broken ones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace app {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

TEST(Watch, EditsDuringARunAreReloadedAndBrokenOnesLeaveTheGameRunning) {
  char pattern[] = "/tmp/shieldrush-watch-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  fs::path dir(pattern);
  fs::copy(SR_SOURCE_ASSETS, dir / "assets", fs::copy_options::recursive);
  fs::path sign = dir / "assets/refdata/sign.txt";
  fs::path bullet = dir / "assets/Prefab/Bullet.json";
  std::string bulletText;
  {
    std::ifstream in(bullet);
    bulletText.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The shell prints the process id first, so the test can end the run; a run that misses a
  // step ends after a minute.
  std::string cmd = "echo $$; exec timeout 60 " + std::string(SHIELDRUSH_BIN) +
                    " --headless --watch --assets " + (dir / "assets").string() + " --data-dir " +
                    (dir / "data").string() + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  // Each step: the line that shows the game got there, then the next edit.
  const std::string head = "Sign-in calendar\nDay\tRewardType\tRewardNum\n";
  const std::pair<std::string, std::function<void()>> steps[] = {
      {"[info] RefDataMgr Init End!!!",
       [&] { Write(sign, head + "1\tCoin\t120\n2\tCoin\t150\n"); }},
      {"[info] reload: refdata/sign.txt loaded", [&] { Write(sign, head + "1\tCoins\t120\n"); }},
      {"[error] reload: refdata/sign.txt: ", [&] { Write(bullet, "{\"kind\": \"template\", "); }},
      {"[error] reload: Prefab/Bullet.json: ", [&] { Write(bullet, bulletText); }},
      {"[info] reload: the level is built again from scenes/Main", [] {}},
  };
  std::array<char, 4096> line{};
  std::string output;
  long pid = -1;
  size_t step = 0;
  while (step < std::size(steps) && fgets(line.data(), line.size(), pipe)) {
    output += line.data();
    if (pid < 0) pid = std::stol(line.data());
    if (std::string(line.data()).starts_with(steps[step].first)) steps[step++].second();
  }
  // Still running after the last of them: it is ended here.
  bool running = pid > 0 && kill(static_cast<pid_t>(pid), SIGTERM) == 0;
  pclose(pipe);
  EXPECT_EQ(step, std::size(steps)) << output;
  EXPECT_TRUE(running) << output;
  EXPECT_NE(output.find("[info] reload: watching " + (dir / "assets").string()), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace app
