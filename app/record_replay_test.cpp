// --record in a real window driven by synthetic mouse input (xdotool on the virtual display), and
// the recording played headless: the same final state, also after the recorded run was killed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace app {
namespace {

struct RunResult {
  std::string output;
  int status;
};

RunResult Shell(const std::string& command) {
  RunResult r{"", -1};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) r.output.append(buf.data(), n);
  r.status = WEXITSTATUS(pclose(pipe));
  return r;
}

std::string StateHash(const std::string& output) {
  auto at = output.find("state hash: ");
  return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

std::string ReadAll(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class RecordReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/shieldrush-record-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  bool CanDriveAWindow() {
    return std::getenv("DISPLAY") && Shell("command -v xdotool").status == 0;
  }
  // Starts the game in a window with `flags`, then, once its window is up, presses, drags and
  // releases on the arena and taps R; `after` runs last (the game still running or not).
  RunResult PlayInAWindow(const std::string& flags, const std::string& after) {
    std::ofstream(dir + "/drive.sh")
        << SHIELDRUSH_BIN << " --data-dir " << dir << "/played --record " << dir << "/play.txt "
        << flags << " > " << dir << "/played.txt 2>&1 &\n"
        << "pid=$!\n"
        << "w=$(timeout 20 xdotool search --sync --pid $pid --name '^Shield Rush$' | head -1)\n"
        << "sleep 0.3\n"
        << "xdotool mousemove --window $w 270 500 mousedown 1 sleep 0.25 "
           "mousemove --window $w 200 420 sleep 0.25 mousemove --window $w 140 330 sleep 0.1 "
           "mouseup 1 sleep 0.4 key --window $w r\n"
        << after << "\n";
    return Shell("bash " + dir + "/drive.sh");
  }
  RunResult Replay() {
    return Shell(std::string(SHIELDRUSH_BIN) + " --headless --data-dir " + dir +
                 "/replayed --state-hash --input " + dir + "/play.txt");
  }

  std::string dir;
};

TEST_F(RecordReplay, AWindowedPlayReplaysHeadlessToTheSameState) {
  if (!CanDriveAWindow()) GTEST_SKIP() << "needs a display and xdotool";
  RunResult played = PlayInAWindow("--frames 300 --state-hash", "wait $pid");
  ASSERT_EQ(played.status, 0) << played.output << ReadAll(dir + "/played.txt");
  std::string recording = ReadAll(dir + "/play.txt");
  for (const char* line :
       {"\nrun seed ", " down ", " drag ", " up ", " keydown R", " keyup R", "\n299 dt "})
    EXPECT_NE(recording.find(line), std::string::npos) << line << "\n" << recording;
  std::string recorded = StateHash(ReadAll(dir + "/played.txt"));
  ASSERT_FALSE(recorded.empty());

  RunResult replayed = Replay();
  EXPECT_EQ(replayed.status, 0) << replayed.output;
  EXPECT_EQ(StateHash(replayed.output), recorded) << recording;
}

TEST_F(RecordReplay, AKilledRunLeavesARecordingOfEveryFrameItBegan) {
  if (!CanDriveAWindow()) GTEST_SKIP() << "needs a display and xdotool";
  // Killed once the last key is on disk (a slow machine takes its time to get there).
  RunResult played = PlayInAWindow("", "for i in $(seq 200); do grep -q ' keyup R' " + dir +
                                           "/play.txt && break; sleep 0.05; done; sleep 0.2; "
                                           "kill -9 $pid; wait $pid; true");
  ASSERT_EQ(played.status, 0) << played.output;
  std::string recording = ReadAll(dir + "/play.txt");
  ASSERT_FALSE(recording.empty());
  EXPECT_EQ(recording.back(), '\n') << "every line is whole";
  EXPECT_NE(recording.find(" up "), std::string::npos) << recording;
  EXPECT_NE(recording.find(" keyup R"), std::string::npos) << recording;
  // The replay ends after the last recorded frame, where the killed run stopped.
  RunResult replayed = Replay();
  EXPECT_EQ(replayed.status, 0) << replayed.output;
  EXPECT_FALSE(StateHash(replayed.output).empty()) << replayed.output;
}

// Headless runs record their frames too, and a recording's header sets the replay's seed.
TEST_F(RecordReplay, AHeadlessRecordingReplaysWithItsSeed) {
  RunResult played =
      Shell(std::string(SHIELDRUSH_BIN) + " --headless --seed 42 --frames 90 " +
            "--state-hash --data-dir " + dir + "/played --record " + dir + "/play.txt");
  ASSERT_EQ(played.status, 0) << played.output;
  EXPECT_NE(ReadAll(dir + "/play.txt").find("\nrun seed 42 step wall size 540x960\n0 dt "),
            std::string::npos);
  RunResult replayed = Replay();
  EXPECT_EQ(replayed.status, 0) << replayed.output;
  EXPECT_EQ(StateHash(replayed.output), StateHash(played.output));
}

}  // namespace
}  // namespace app
