// The program from the outside: flags, the boot's first lines, exit codes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "engine/core/wall_clock.h"
#include "engine/core/world.h"
#include "engine/platform/sqlite_prefs.h"

namespace app {
namespace {

// What one run of the program left behind. The output holds stdout and stderr together, in the
// order they arrived.
struct RunResult {
  std::string output;
  // The exit code, or -1 when the program could not be started through a pipe; an exit code lies
  // in 0 to 255, so -1 cannot pass for one.
  int status;
};

// `prefix` runs before the program: an environment, or another user.
RunResult RunGameProcess(const std::string& args, const std::string& prefix = "") {
  // A shell runs this line, so quotes in `args` work: '' becomes an empty argument. `prefix` is
  // joined on directly and must end with a space.
  std::string cmd = prefix + std::string(SHIELDRUSH_BIN) + " " + args + " 2>&1";
  RunResult r{"", -1};
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) r.output.append(buf.data(), n);
  // Called only after the output has been read to its end. pclose waits for the program and
  // returns a wait status, from which WEXITSTATUS takes the code: an exit with 2 arrives as 512 on
  // Linux.
  r.status = WEXITSTATUS(pclose(pipe));
  return r;
}

TEST(App, HeadlessRunBootsAndExitsCleanly) {
  // A writable array, because mkdtemp replaces the X's in place. A folder of its own keeps the run
  // away from real saves and from other tests.
  char dir[] = "/tmp/shieldrush-app-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  RunResult r = RunGameProcess(std::string("--headless --frames 120 --data-dir ") + dir);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("[info]  Launch Awake Begin......"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("[info]  ZembraFrameWork Version:0.1.0"), std::string::npos);
  // One logged error anywhere fails the test, even when the exit code is 0.
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
  std::filesystem::remove_all(dir);
}

std::string StateHash(const std::string& output) {
  // The colon right after "hash" skips the lines "state hash at frame N:", so this finds the final
  // state alone. Without such a line the result is empty.
  auto at = output.find("state hash: ");
  return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

TEST(App, SameSeedInputAndStepGiveTheSameFinalState) {
  char dir[] = "/tmp/shieldrush-app-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string d(dir);
  // The temporary stream closes at the end of its statement, so the file is complete before the
  // game reads it. Both files begin with the same line and part at the second.
  std::ofstream(d + "/play.txt") << "70 down 270 400\n72 drag 200 500\n75 up 150 600\n";
  std::ofstream(d + "/other.txt") << "70 down 270 400\n72 drag 400 300\n75 up 450 250\n";
  // The seed and the fixed step remove what would differ between runs: random numbers and real
  // time.
  std::string common = " --headless --frames 200 --seed 7 --fixed-dt 0.0166667 --state-hash ";
  // Each run gets its own data folder, so that the second does not start from what the first one
  // saved.
  auto run = [&](const std::string& input, const std::string& data) {
    RunResult r =
        RunGameProcess(common + "--input " + d + "/" + input + " --data-dir " + d + "/" + data);
    EXPECT_EQ(r.status, 0) << r.output;
    return StateHash(r.output);
  };
  std::string first = run("play.txt", "a"), second = run("play.txt", "b");
  // Two missing hashes would be equal too, so the comparison below means something only after this
  // check.
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  // The counterpart: a fingerprint that ignored the input would pass the equality above.
  EXPECT_NE(run("other.txt", "c"), first) << "the fingerprint must see where the hero went";
  std::filesystem::remove_all(dir);
}

// The hashes along the way are the states after those frames: the last one is the final state,
// and a shorter run ends on the state the longer one printed for its last frame.
TEST(App, StateHashEveryNFramesPrintsTheStatesAlongTheWay) {
  char dir[] = "/tmp/shieldrush-app-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string d(dir);
  std::ofstream(d + "/play.txt") << "70 down 270 400\n72 drag 200 500\n75 up 150 600\n";
  auto run = [&](int frames, const std::string& data) {
    RunResult r = RunGameProcess(
        "--headless --fixed-dt 0.0166667 --state-hash --state-hash-every 50 --frames " +
        std::to_string(frames) + " --input " + d + "/play.txt --data-dir " + d + "/" + data);
    EXPECT_EQ(r.status, 0) << r.output;
    return r.output;
  };
  std::string out = run(200, "a");
  std::vector<std::string> along;
  // Frames count from 0, so every 50th frame is number 49, 99, 149 and 199.
  for (int frame : {49, 99, 149, 199}) {
    std::string label = "state hash at frame " + std::to_string(frame) + ": ";
    auto at = out.find(label);
    ASSERT_NE(at, std::string::npos) << label << "\n" << out;
    // Cuts out what stands between the label and the end of its line, leaving the bare hash to
    // compare with other runs.
    along.push_back(out.substr(at + label.size(), out.find('\n', at) - at - label.size()));
  }
  // Catches a count that is off by one, printing after frame 50 instead of 49.
  EXPECT_EQ(out.find("state hash at frame 50:"), std::string::npos) << out;
  EXPECT_NE(along[1], along[2]) << "the rush moves the hero between frames 99 and 149";
  // A run of 200 frames ends on frame 199, the fourth hash; the run of 150 below ends on frame
  // 149, the third.
  EXPECT_EQ(StateHash(out), "state hash: " + along[3]);
  EXPECT_EQ(StateHash(run(150, "b")), "state hash: " + along[2]);
  std::filesystem::remove_all(dir);
}

// The window and sound libraries (and the many they pull in) are loaded only when a window or
// an audio device opens: a headless run, boot and play included, never loads them.
TEST(App, AHeadlessRunLoadsNoWindowOrSoundLibrary) {
  char dir[] = "/tmp/shieldrush-app-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  // LD_DEBUG=files makes the glibc loader report each file it handles, on stderr unless told
  // otherwise, hence the redirection into the pipe.
  std::string cmd = std::string("LD_DEBUG=files ") + SHIELDRUSH_BIN +
                    " --headless --frames 90 --data-dir " + dir + " 2>&1";
  std::string output;
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) output.append(buf.data(), n);
  EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0);
  // Shows that the trace is there at all; without it the searches below would find nothing and
  // pass for the wrong reason.
  EXPECT_NE(output.find("file=libstdc++"), std::string::npos) << "the loader's trace is missing";
  // The names are beginnings without a version, so "file=libSDL2" also finds a library called
  // libSDL2-2.0.so.0.
  for (const char* library : {"libSDL2", "libasound", "libpulse", "libX11", "libwayland"})
    EXPECT_EQ(output.find(std::string("file=") + library), std::string::npos) << library;
  std::filesystem::remove_all(dir);
}

TEST(App, BadArgumentsExitWithTwoInOneLine) {
  // The arguments pass through a shell, so '' reaches the program as an empty text. The files
  // a.txt and b.txt need not exist: the pair is refused before either is opened.
  const std::pair<const char*, const char*> cases[] = {
      {"--frames", "shieldrush: --frames needs a value N"},
      {"--frames ten", "shieldrush: --frames: \"ten\" is not a whole number"},
      {"--fixed-dt -1", "shieldrush: --fixed-dt: \"-1\" is out of range (more than 0, at most 1)"},
      {"--bogus", "shieldrush: unknown argument --bogus"},
      {"--record a.txt --input b.txt", "shieldrush: --record and --input cannot be used together"},
      {"--assets ''", "shieldrush: --assets: needs a folder, not the empty text"},
      {"--today 9999-12-31",
       "shieldrush: --today: \"9999-12-31\" is out of range (1678-01-01 to 2261-12-31)"},
      {"--open Unknown",
       "shieldrush: --open: no window is named \"Unknown\" (windows: BattleWindow, GameOverWindow, "
       "LoadingWindow, MainWindow, PauseWindow, SettingWindow, ShopWindow, SignWindow)"},
  };
  for (auto [args, line] : cases) {
    RunResult r = RunGameProcess(args);
    EXPECT_EQ(r.status, 2) << args;
    // Compares the whole output, so the program must not log anything before or after the refusal.
    EXPECT_EQ(r.output, std::string(line) + " (shieldrush --help lists the flags)\n");
  }
}

TEST(App, HelpPrintsTheFlagsAndExitsZero) {
  RunResult r = RunGameProcess("--help");
  EXPECT_EQ(r.status, 0);
  // The test calls the same Usage() that it is linked with, so a new flag needs no change here.
  EXPECT_EQ(r.output, Usage());
}

TEST(App, BadInputFilesStopTheStartNamingFileAndLine) {
  char dir[] = "/tmp/shieldrush-app-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string d(dir);
  std::ofstream(d + "/nan.txt") << "# a comment\n3 down nan 4\n";
  std::ofstream(d + "/inf.txt") << "3 drag 4 -inf\n";
  // One case for each way to fail: a folder, a coordinate that is not finite, a missing file and
  // one that is too large. The paths are only text here; big.txt is made below, before the loop.
  const std::pair<std::string, std::string> cases[] = {
      {d, "shieldrush: " + d + " is a folder, not an input file\n"},
      {d + "/nan.txt",
       "shieldrush: " + d + "/nan.txt: line 2: down takes finite coordinates, not nan 4\n"},
      {d + "/inf.txt",
       "shieldrush: " + d + "/inf.txt: line 1: drag takes finite coordinates, not 4 -inf\n"},
      {d + "/none.txt", "shieldrush: cannot read the input file " + d + "/none.txt\n"},
      {d + "/big.txt", "shieldrush: " + d +
                           "/big.txt is larger than 64 MB, more than an input file "
                           "may hold\n"},
  };
  std::ofstream(d + "/big.txt") << "0 quit\n";
  // Grows the file to 67108865 bytes, one more than 64 MB (64 << 20 = 67108864), so it is just
  // over the limit although its first line is valid.
  std::filesystem::resize_file(d + "/big.txt", (64u << 20) + 1);  // sparse
  for (const auto& [file, line] : cases) {
    RunResult r = RunGameProcess("--headless --frames 2 --data-dir " + d + "/data --input " + file);
    EXPECT_EQ(r.status, 2) << file;
    // Searches for the line instead of comparing the whole output, so other log lines may stand
    // around it.
    EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
  }
  std::filesystem::remove_all(dir);
}

// A copy of the shipped resource folder, spoilt by `spoil` (path → JSON pointer → JSON text).
struct SpoiltAssets {
  // The copy belongs to this object and is removed with it, along with anything a test puts
  // inside.
  std::string dir;
  explicit SpoiltAssets(const std::vector<std::array<std::string, 3>>& spoil) {
    char made[] = "/tmp/shieldrush-assets-XXXXXX";
    dir = mkdtemp(made) ? made : "";
    // The target exists already, so the content of the resource folder lands directly in it.
    std::filesystem::copy(SR_SOURCE_ASSETS, dir, std::filesystem::copy_options::recursive);
    // The changes are applied one after the other, each reading the file anew, so two of them may
    // touch the same file, as settings.json does below.
    for (const auto& [file, pointer, value] : spoil) {
      std::string path = dir + "/" + file;
      std::ifstream in(path);
      auto j = nlohmann::json::parse(in);
      // The text is parsed as JSON, so "false" becomes a boolean and "1e12" a number. A member
      // that its object lacks is added.
      j[nlohmann::json::json_pointer(pointer)] = nlohmann::json::parse(value);
      // Opening the file for writing empties it; by then the parser has read all of it.
      std::ofstream(path) << j.dump(1);
    }
  }
  ~SpoiltAssets() { std::filesystem::remove_all(dir); }
};

TEST(App, BrokenAssetsAreOneLineEachAndTheGameRunsOn) {
  SpoiltAssets assets({{"settings.json", "/fixedStep", "false"},
                       {"settings.json", "/layers/1", "7"},
                       {"Prefab/Enemy.json", "/layer", "1e12"},
                       {"Anim/Enemy.json", "/states/AtkIdle/speed", "1e30"}});
  // The data folder lies inside the copy, so the destructor clears away both.
  RunResult r = RunGameProcess("--headless --frames 120 --assets " + assets.dir + " --data-dir " +
                               assets.dir + "/data");
  EXPECT_EQ(r.status, 0) << r.output;
  // Each expected line names the file, the place in it, the bad value and what is used instead.
  // The newline added in the search makes sure that nothing follows on the same line.
  for (std::string line :
       {"[error] " + assets.dir +
            "/settings.json: /layers/1: 7 is not a text; the layer is left unnamed",
        "[error] " + assets.dir +
            "/settings.json: /fixedStep: false is not a number; the default 0.02 is used",
        std::string(
            "[error] Prefab/Enemy.json: /layer: 1e12 is out of range (0 to 31); it is ignored"),
        std::string("[error] Anim/Enemy.json: /states/AtkIdle/speed: 1e30 is out of range (0 to "
                    "100); 1 is used")})
    EXPECT_NE(r.output.find(line + "\n"), std::string::npos) << line << "\n" << r.output;
}

TEST(App, MissingOrBrokenSettingsStopTheStartInOneLine) {
  char dir[] = "/tmp/shieldrush-app-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string d(dir);
  std::filesystem::create_directories(d + "/broken");
  // The array and the object are left open, so the file exists and can be read but is not valid
  // JSON.
  std::ofstream(d + "/broken/settings.json") << "{\"tags\": [";
  // The first folder holds no settings.json at all, the second a broken one; the messages must
  // tell them apart.
  const std::pair<std::string, std::string> cases[] = {
      {d, "[error] " + d + "/settings.json: cannot read the settings (no such file)\n"},
      {d + "/broken",
       "[error] " + d + "/broken/settings.json: the settings are not a JSON object\n"},
  };
  for (const auto& [assets, line] : cases) {
    RunResult r =
        RunGameProcess("--headless --frames 5 --assets " + assets + " --data-dir " + d + "/data");
    // A failed start exits with 1, while a bad command line exits with 2.
    EXPECT_EQ(r.status, 1) << assets;
    EXPECT_EQ(r.output, line);
  }
  std::filesystem::remove_all(dir);
}

TEST(App, AWindowedRunWithoutADisplaySaysSoInOneLine) {
  // The variables are removed for this run alone, so the test gives the same result on a desktop,
  // where a display would otherwise be found.
  RunResult r = RunGameProcess("--frames 1 --data-dir /tmp/shieldrush-no-display",
                               "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(
      r.output.find("shieldrush: cannot open a window: there is no display (neither DISPLAY "
                    "nor WAYLAND_DISPLAY names one); run under xvfb-run or give --headless\n"),
      std::string::npos)
      << r.output;
  std::filesystem::remove_all("/tmp/shieldrush-no-display");
}

// A player's data folder as another user left it: a lock file or a save this user may not open.
// The run (as an ordinary user: root opens anything) refuses the folder without its lock, and
// leaves a save it cannot read exactly where and as it is.
TEST(App, ALockOrASaveThatCannotBeOpenedIsLeftAlone) {
  char made[] = "/tmp/shieldrush-owner-XXXXXX";
  ASSERT_NE(mkdtemp(made), nullptr);
  std::string dir(made);
  namespace fs = std::filesystem;
  // mkdtemp makes a folder for its owner only, and the game may run below as a different user.
  fs::permissions(dir, fs::perms::all);  // any user may make files here, as in a shared folder
  const bool root = geteuid() == 0;
  // For root the game is started under user and group 65534 with no other groups, because root
  // would open the files whatever their permissions are.
  const std::string asPlayer = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  {
    std::string error;
    // Puts a known value into the save; the end of the test looks for the same 1650.
    engine::SqlitePrefs::Open(dir + "/prefs.sqlite", &error)->SetInt("Gold", 1650);
  }
  std::string save = dir + "/prefs.sqlite", lock = dir + "/prefs.sqlite.lock";
  // The lock file has to exist before its permissions are taken away, so that the run meets a file
  // it cannot open instead of making a new one.
  std::ofstream(lock).flush();
  fs::permissions(lock, fs::perms::none);
  RunResult locked = RunGameProcess("--headless --frames 5 --data-dir " + dir, asPlayer);
  EXPECT_EQ(locked.status, 1) << locked.output;
  // The refusal must be the whole output: the game stops before it logs anything about its start.
  EXPECT_EQ(locked.output, "shieldrush: cannot lock the data folder " + dir + ": " + lock +
                               ": Permission denied; mend its permissions or pick another "
                               "--data-dir\n");
  // Clears the way for the second run, which has to get past the lock to reach the save.
  fs::remove(lock);
  if (root) {
    // Gives the save to a third user, 4242. With the mode set below, which lets only the owner
    // read and write, user 65534 cannot open it.
    ASSERT_EQ(chown(save.c_str(), 4242, 4242), 0);
  }
  fs::permissions(save, fs::perms::owner_read | fs::perms::owner_write);
  RunResult unreadable = RunGameProcess("--headless --frames 5 --data-dir " + dir, asPlayer);
  // Unlike the lock, a save that cannot be opened does not stop the run: it reports an error and
  // still exits with 0.
  EXPECT_EQ(unreadable.status, 0) << unreadable.output;
  EXPECT_NE(unreadable.output.find("[error] Preferences: cannot keep saves in " + save),
            std::string::npos)
      << unreadable.output;
  // No file in the folder may have "corrupt" in its name, so the save was not set aside as a
  // damaged one.
  for (auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
  std::string error;
  // Read back with the rights of the test itself: the value is still the one written at the start.
  EXPECT_EQ(engine::SqlitePrefs::Open(save, &error)->GetInt("Gold", 0), 1650);
  fs::remove_all(dir);
}

TEST(AppOptions, TodayMovesTheCalendarAndOpenNamesWindows) {
  std::string error;
  // Starts with the program's name, as main() would get it, since this test uses the overload for
  // argc and argv.
  const char* argv[] = {"shieldrush", "--open",  "SignWindow", "--open",
                        "ShopWindow", "--today", "2027-01-05"};
  // The cast only fits the signature; the strings are copied and not written to.
  auto o = ParseArgs(static_cast<int>(std::size(argv)), const_cast<char**>(argv), error);
  ASSERT_TRUE(o) << error;
  // Both windows are kept, in the order given.
  EXPECT_EQ(o->openWindows, (std::vector<std::string>{"SignWindow", "ShopWindow"}));
  EXPECT_EQ(o->world.dayShift, engine::WallClock::DaysFromToday(std::chrono::year(2027) / 1 / 5));
  {
    // The clock is asked while a World built from these options exists, to check that the shift
    // reaches it and not only the options.
    engine::World world(o->world);
    // Both times are cut down to whole days, because only the date is compared and not the moment
    // between the two calls.
    auto shifted = std::chrono::floor<std::chrono::days>(engine::WallClock::Now());
    auto real = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    EXPECT_EQ((shifted - real).count(), o->world.dayShift);
  }
  // A day that does not exist, a word, and a date without leading zeros are all refused with the
  // same message.
  for (const char* bad : {"2027-02-30", "tomorrow", "2027-1-5"}) {
    const char* wrong[] = {"shieldrush", "--today", bad};
    EXPECT_FALSE(ParseArgs(3, const_cast<char**>(wrong), error)) << bad;
    EXPECT_EQ(error, std::string("--today: \"") + bad + "\" is not a date YYYY-MM-DD");
  }
}

}  // namespace
}  // namespace app
