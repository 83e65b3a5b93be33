// The saves from the outside: real shieldrush processes on one data folder, a second instance,
// kills at random moments during a scripted week of sign-ins and during won levels' rewards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/memory_prefs.h"
#include "engine/platform/sqlite_prefs.h"

namespace app {
namespace {
namespace fs = std::filesystem;

// Starts shieldrush with `args`, its output thrown away; returns its process id.
pid_t Spawn(const std::vector<std::string>& args) {
  // The child becomes shieldrush itself through execv, with no shell in between, so the returned
  // id is the one the game runs under. The tests rely on this when they compare it with the lock
  // file and when they kill it.
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv{const_cast<char*>(SHIELDRUSH_BIN)};
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(SHIELDRUSH_BIN, argv.data());
    // Reached only when execv fails. _exit ends the forked copy without running the test process's
    // exit handlers or flushing its buffers a second time.
    _exit(127);
  }
  return child;
}

// Blocks until the child ends and reaps it. A death by signal is folded into the exit code as
// shells do: SIGKILL (9) gives 128 + 9 = 137.
int Wait(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Goes through a shell, so `args` is split at spaces. Reading to the end of the output comes
// before pclose, which yields the exit status.
std::string RunShieldrush(const std::string& args, int* status) {
  std::string cmd = std::string(SHIELDRUSH_BIN) + " " + args + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
  *status = WEXITSTATUS(pclose(pipe));
  return out;
}

class Progression : public testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp fills in the X's in place.
    char dir[] = "/tmp/shieldrush-progress-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    std::ofstream(dir_ + "/sign.txt") << "30 click btnCanGet\n40 quit\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // All days share one data folder, so progress carries over from run to run and only the date
  // changes: day 3 gives 2027-01-03.
  std::vector<std::string> SignArgs(int day) const {
    char date[32];
    std::snprintf(date, sizeof date, "2027-01-%02d", day);
    return {"--headless", "--fixed-dt", "0.0166667",       "--frames", "100",
            "--data-dir", dir_ + "/d",  "--today",         date,       "--open",
            "SignWindow", "--input",    dir_ + "/sign.txt"};
  }
  // With no database yet, the result is empty and reads fall back to their defaults, so a run
  // killed before creating it counts as zero days signed.
  engine::MemoryPrefs Saves() const {
    engine::MemoryPrefs saves;
    std::string error;
    std::string path = dir_ + "/d/prefs.sqlite";
    if (fs::exists(path)) {
      EXPECT_TRUE(engine::SqlitePrefs::ReadSnapshot(path, saves, &error)) << error;
    }
    return saves;
  }

  std::string dir_;
};

TEST_F(Progression, ASecondInstanceOnTheSameFolderSaysSoAndExitsWithOne) {
  pid_t first = Spawn({"--headless", "--data-dir", dir_ + "/d", "--frames", "100000000"});
  // Up once the lock file names it.
  for (int i = 0; i < 500; ++i) {
    // Opened afresh on each try, for up to about 5 seconds of sleeping; an empty or half-written
    // id does not match.
    std::ifstream lock(dir_ + "/d/prefs.sqlite.lock");
    std::string pid;
    if (lock >> pid && pid == std::to_string(first)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  int status = -1;
  // With --reset-save, the refused instance must also leave the save alone: no ".reset-" entry may
  // appear in the folder.
  std::string out =
      RunShieldrush("--headless --frames 10 --reset-save --data-dir " + dir_ + "/d", &status);
  EXPECT_EQ(status, 1) << out;
  EXPECT_EQ(out, "shieldrush: the data folder " + dir_ + "/d is in use by another shieldrush " +
                     "(process " + std::to_string(first) +
                     "); quit it or pick another --data-dir\n");
  for (auto& entry : fs::directory_iterator(dir_ + "/d"))
    EXPECT_EQ(entry.path().string().find(".reset-"), std::string::npos) << entry.path();
  // With WNOHANG, 0 means the child exists and has not ended.
  EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0) << "the first instance goes on";

  kill(first, SIGKILL);
  Wait(first);
  RunShieldrush("--headless --frames 10 --data-dir " + dir_ + "/d", &status);
  EXPECT_EQ(status, 0) << "a killed game leaves no lock behind";
}

// Every run signs the next day of the calendar; some are killed at a random moment. After each
// the save must hold the rewards of exactly the days it records as signed, and the finished
// tasks with the items they unlock.
TEST_F(Progression, KillsAtRandomMomentsOfAWeekOfSignInsLeaveAConsistentSave) {
  // Indexed by day, with slot 0 as filler; days 1 to 7 add up to 2650.
  const int reward[] = {0, 100, 150, 200, 300, 400, 500, 1000};  // assets/refdata/sign.txt
  std::mt19937 random(20261223);
  int day = 1;
  for (int run = 0; run < 40 && day <= 7; ++run) {
    pid_t child = Spawn(SignArgs(day));
    bool killed = run % 3 != 2;  // two of three runs are killed
    if (killed) {
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
      // The child may have finished already; until Wait reaps it, its id cannot pass to another
      // process.
      kill(child, SIGKILL);
    }
    int status = Wait(child);
    // A run marked for killing may still exit with 0 if it finished before the signal.
    ASSERT_TRUE(status == 0 || (killed && status == 128 + SIGKILL)) << "status " << status;

    engine::MemoryPrefs saves = Saves();
    int signedDays = saves.GetInt("SignInDay", 0);
    int expected = 0;
    // Three signed days, for example, must give 100 + 150 + 200 = 450 gold.
    for (int d = 1; d <= signedDays; ++d) expected += reward[d];
    ASSERT_EQ(saves.GetInt("Gold", 0), expected) << "after run " << run << ", day " << signedDays;
    ASSERT_EQ(saves.GetInt("TaskComplete1", 0), signedDays >= 3 ? 1 : 0);
    ASSERT_EQ(saves.GetInt("TaskComplete2", 0), signedDays >= 7 ? 1 : 0);
    ASSERT_EQ(saves.GetInt("UnLockItemId4", 0), saves.GetInt("TaskComplete2", 0));
    ASSERT_LE(signedDays, day) << "one sign-in per calendar day";
    // The save decides what comes next: if day 4 was killed before its sign-in was stored,
    // signedDays is 3 and day 4 is tried again. Every third run is left alone, 13 of the 40,
    // enough for seven days.
    day = signedDays + 1;
  }
  EXPECT_EQ(day, 8) << "the week was played through";
  EXPECT_EQ(Saves().GetInt("Gold", 0), 2650);
}

// The shipped winning play, its route played `wins` times, each ending with END: the first level
// won again and again in one run.
std::string Wins(int wins) {
  constexpr int kRoute = 326;   // the play's last action, END, is at this frame
  constexpr int kPeriod = 360;  // a route every 12 s at 30 frames a second
  std::ifstream in(std::string(SR_SOURCE_ASSETS) + "/../app/plays/win.txt");
  std::vector<std::pair<int, std::string>> route;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    int frame = 0;
    std::string rest;
    if (words >> frame && frame <= kRoute && std::getline(words, rest))
      route.emplace_back(frame, rest);
  }
  std::string out;
  for (int k = 0; k < wins; ++k)
    for (auto& [frame, rest] : route) out += std::to_string(frame + k * kPeriod) + rest + "\n";
  return out + std::to_string(wins * kPeriod + 10) + " quit\n";
}

// Sums the changes of every `name` message of a --trace-bus log ("bus frame=308 GoldChange
// [96, 96]"), and counts the messages whose change is not positive.
struct Changes {
  int sum = 0;
  int count = 0;
  int notPositive = 0;
};
Changes ChangesOf(const std::string& log, const std::string& name) {
  Changes c;
  std::istringstream lines(log);
  std::string line;
  std::string key = " " + name + " [";
  while (std::getline(lines, line)) {
    size_t at = line.find(key);
    if (at == std::string::npos || line.find("bus frame=") == std::string::npos) continue;
    int change = std::stoi(line.substr(at + key.size()));
    c.sum += change;
    ++c.count;
    if (change <= 0) ++c.notPositive;
  }
  return c;
}

class LevelRewards : public Progression {
 protected:
  std::string Input(int wins) {
    std::string file = dir_ + "/wins" + std::to_string(wins) + ".txt";
    std::ofstream(file) << Wins(wins);
    return file;
  }
  std::string Run(int wins, int* status) {
    return RunShieldrush("--headless --fixed-dt 0.0333333 --trace-bus --data-dir " + dir_ +
                             "/d --input " + Input(wins),
                         status);
  }
};

// Each win of the route scores the same: 480 points, 96 gold, 100 experience.
TEST_F(LevelRewards, WonLevelsArePaidAndTheNextRunStartsFromWhatTheyEarned) {
  int status = -1;
  std::string first = Run(2, &status);
  ASSERT_EQ(status, 0) << first;
  Changes gold = ChangesOf(first, "GoldChange");
  EXPECT_EQ(ChangesOf(first, "ExpChange").count, 2);
  EXPECT_EQ(ChangesOf(first, "ExpChange").notPositive, 0);
  EXPECT_EQ(gold.count, 2);
  EXPECT_EQ(gold.notPositive, 0);
  EXPECT_GT(ChangesOf(first, "ScoreChange").count, 2);
  EXPECT_NE(first.find("bus frame=308 GoldChange [96, 96]"), std::string::npos) << first;
  EXPECT_NE(first.find("GradeChange [1, 2]"), std::string::npos) << "200 experience: grade 2";
  engine::MemoryPrefs saves = Saves();
  EXPECT_EQ(saves.GetInt("Gold", 0), gold.sum);
  EXPECT_EQ(saves.GetInt("Grade", 1), 2);
  EXPECT_EQ(saves.GetInt("GradeNum", 0), 2);
  EXPECT_EQ(saves.GetInt("BestScore", 0), 480);
  EXPECT_EQ(saves.GetInt("GameTimes", 0), 3);  // the boot's level and two ENDs

  // The next run adds to what the first one stored.
  std::string second = Run(1, &status);
  ASSERT_EQ(status, 0) << second;
  std::string paid = "GoldChange [96, " + std::to_string(gold.sum + 96) + "]";
  EXPECT_NE(second.find(paid), std::string::npos) << second;
  EXPECT_EQ(second.find("TaskValueChange [BestScore]"), std::string::npos) << "no new best";
  saves = Saves();
  EXPECT_EQ(saves.GetInt("Gold", 0), gold.sum + 96);
  EXPECT_EQ(saves.GetInt("Grade", 1), 2);
  EXPECT_EQ(saves.GetInt("BestScore", 0), 480);
  EXPECT_EQ(saves.GetInt("UnLockItemId5", 0), 1) << "the best score of 300 unlocks item 5";
}

// 100 experience a win; grade g takes 100 g + 100: grade 2 after 2 wins, 3 after 5, 4 after 9.
TEST_F(LevelRewards, TenWinsInARowReachGradeFour) {
  int status = -1;
  std::string out = Run(10, &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(ChangesOf(out, "GoldChange").count, 10);
  EXPECT_EQ(ChangesOf(out, "GradeChange").count, 3);
  engine::MemoryPrefs saves = Saves();
  EXPECT_EQ(saves.GetInt("Grade", 1), 4);
  EXPECT_EQ(saves.GetInt("GradeNum", 0), 4);
  EXPECT_EQ(saves.GetInt("Gold", 0), ChangesOf(out, "GoldChange").sum);
}

// Runs of one win each, most of them killed, at moments spread around the reward's commit:
// every run adds the whole reward or nothing, and a reward once stored is never paid again.
TEST_F(LevelRewards, KillsAroundTheRewardCommitNeverLoseHalfOfItNorPayItTwice) {
  std::vector<std::string> args{"--headless", "--fixed-dt", "0.0333333", "--data-dir",
                                dir_ + "/d",  "--input",    Input(1)};
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(Wait(Spawn(args)), 0);
  auto whole = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(Saves().GetInt("Gold", 0), 96);

  std::mt19937 random(20270104);
  int paidWhenKilled = 0, lostWhenKilled = 0;
  for (int run = 0; run < 40; ++run) {
    int before = Saves().GetInt("Gold", 0);
    pid_t child = Spawn(args);
    bool killed = run % 4 != 3;
    if (killed) {
      // From a third into the run to a little past its end, where the level is paid.
      auto at = whole * (0.33 + 0.8 * (random() % 1000) / 1000.0);
      std::this_thread::sleep_for(at);
      kill(child, SIGKILL);
    }
    int status = Wait(child);
    ASSERT_TRUE(status == 0 || (killed && status == 128 + SIGKILL)) << "status " << status;

    engine::MemoryPrefs saves = Saves();
    int gold = saves.GetInt("Gold", 0);
    ASSERT_TRUE(gold == before || gold == before + 96)
        << "run " << run << ": " << before << " gold became " << gold;
    if (status == 0) {
      ASSERT_EQ(gold, before + 96) << "run " << run;
    } else {
      (gold == before ? lostWhenKilled : paidWhenKilled)++;
    }
    ASSERT_EQ(saves.GetInt("BestScore", 0), 480);
    ASSERT_EQ(saves.GetInt("UnLockItemId5", 0), saves.GetInt("TaskComplete5", 0));
    ASSERT_EQ(saves.GetInt("TaskComplete5", 0), 1);
  }
  RecordProperty("killedBeforeThePayment", lostWhenKilled);
  RecordProperty("killedAfterIt", paidWhenKilled);
}

}  // namespace
}  // namespace app
