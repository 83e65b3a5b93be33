// The command line: every bad value is refused with one line naming the flag and the value.
#include "app/app_options.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace app {
namespace {

// Goes to the overload that takes a vector, so the lists below do not start with a program name.
std::optional<AppOptions> Parse(std::vector<std::string> args, std::string& error) {
  return ParseArgs(args, error);
}

// Mixes both ways to give a value, "--size=300x400" and a separate argument, in one command line.
TEST(AppOptions, ParsesTheRunFlags) {
  std::string error;
  // The seed is 2^64 - 1, the largest value allowed, which a signed or narrower type could not
  // hold.
  auto o = Parse({"--headless", "--frames", "5", "--seed", "18446744073709551615", "--fixed-dt",
                  "0.02", "--data-dir", "/x", "--trace-bus", "--size=300x400", "--at-frame", "0",
                  "--state-hash-every", "30"},
                 error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->world.headless);
  EXPECT_EQ(o->frames, 5);
  EXPECT_EQ(o->world.seed, 18446744073709551615u);
  EXPECT_FLOAT_EQ(o->world.fixedDt, 0.02f);
  EXPECT_EQ(o->world.dataDir, "/x");
  EXPECT_TRUE(o->traceBus);
  EXPECT_EQ(o->world.windowWidth, 300);
  EXPECT_EQ(o->world.windowHeight, 400);
  // With --frames 5 the fallback would be frame 4, so a 0 here shows that an explicit frame is
  // kept.
  EXPECT_EQ(o->world.screenshotFrame, 0);
  EXPECT_EQ(o->stateHashEvery, 30);
}

TEST(AppOptions, RefusesBadValuesNamingFlagAndValue) {
  // Each case pairs arguments with the exact text of the refusal. Numbers too big for 64 bits must
  // be called out of range, not malformed. 1e-60 is above 0 on paper but rounds to 0 in a float,
  // so it is refused like 0. The lists of windows come from the resource folders, so adding or
  // removing a "Win_" template there changes the expected text.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--frames"}, "--frames needs a value N"},
      {{"--frames", "abc"}, "--frames: \"abc\" is not a whole number"},
      {{"--frames", "12x"}, "--frames: \"12x\" is not a whole number"},
      {{"--frames", ""}, "--frames: \"\" is not a whole number"},
      {{"--frames", "-5"}, "--frames: \"-5\" is out of range (0 to 2147483647)"},
      {{"--frames", "99999999999999999999"},
       "--frames: \"99999999999999999999\" is out of range (0 to 2147483647)"},
      {{"--at-frame", "-1"}, "--at-frame: \"-1\" is out of range (0 to 2147483647)"},
      {{"--state-hash-every", "0"}, "--state-hash-every: \"0\" is out of range (1 to 2147483647)"},
      {{"--seed", "-1"}, "--seed: \"-1\" is not a whole number >= 0"},
      {{"--seed", "18446744073709551616"},
       "--seed: \"18446744073709551616\" is out of range (0 to 18446744073709551615)"},
      {{"--seed", "0x10"}, "--seed: \"0x10\" is not a whole number"},
      {{"--fixed-dt", "0"}, "--fixed-dt: \"0\" is out of range (more than 0, at most 1)"},
      {{"--fixed-dt", "-1"}, "--fixed-dt: \"-1\" is out of range (more than 0, at most 1)"},
      {{"--fixed-dt", "1e30"}, "--fixed-dt: \"1e30\" is out of range (more than 0, at most 1)"},
      {{"--fixed-dt", "1e-60"}, "--fixed-dt: \"1e-60\" is out of range (more than 0, at most 1)"},
      {{"--fixed-dt", "inf"}, "--fixed-dt: \"inf\" is out of range (more than 0, at most 1)"},
      {{"--fixed-dt", "nan"}, "--fixed-dt: \"nan\" is out of range (more than 0, at most 1)"},
      {{"--fixed-dt", "fast"}, "--fixed-dt: \"fast\" is not a number of seconds"},
      {{"--size", "540"}, "--size: \"540\" is not WIDTHxHEIGHT, such as 540x960"},
      {{"--size", "-5x10"}, "--size: \"-5x10\" is not WIDTHxHEIGHT, such as 540x960"},
      {{"--size", "0x960"}, "--size: \"0x960\" is out of range (each side 1 to 16384 pixels)"},
      {{"--size", "540x99999999999"},
       "--size: \"540x99999999999\" is out of range (each side 1 to 16384 pixels)"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--bogus"}, "unknown argument --bogus"},
      {{"--scene", "/etc/passwd"},
       "--scene: \"/etc/passwd\" is neither a resource path (scenes/Main) nor a .json file"},
      {{"--scene", "../scenes/Main"},
       "--scene: \"../scenes/Main\" is neither a resource path (scenes/Main) nor a .json file"},
      {{"--scene", "scenes/Nowhere"},
       "--scene: no scene \"scenes/Nowhere\" (tried " SR_SOURCE_ASSETS
       "/scenes/Nowhere.json, " SR_GENERATED_ASSETS "/scenes/Nowhere.json)"},
      {{"--scene", "/tmp/none.json"}, "--scene: no file /tmp/none.json"},
      {{"--today", "9999-12-31"},
       "--today: \"9999-12-31\" is out of range (1678-01-01 to "
       "2261-12-31)"},
      {{"--today", "1677-12-31"},
       "--today: \"1677-12-31\" is out of range (1678-01-01 to "
       "2261-12-31)"},
      {{"--today", "2026-02-30"}, "--today: \"2026-02-30\" is not a date YYYY-MM-DD"},
      {{"--assets", ""}, "--assets: needs a folder, not the empty text"},
      {{"--data-dir", ""}, "--data-dir: needs a folder, not the empty text"},
      {{"--open", "Unknown"},
       "--open: no window is named \"Unknown\" (windows: BattleWindow, GameOverWindow, "
       "LoadingWindow, MainWindow, PauseWindow, SettingWindow, ShopWindow, SignWindow)"},
      {{"--open", "../Win_ShopWindow"},
       "--open: no window is named \"../Win_ShopWindow\" (windows: BattleWindow, GameOverWindow, "
       "LoadingWindow, MainWindow, PauseWindow, SettingWindow, ShopWindow, SignWindow)"},
      {{"--scene", SR_SOURCE_ASSETS "/../CMakeLists.json"},
       "--scene: no file " + std::filesystem::weakly_canonical(SR_SOURCE_ASSETS "/..").string() +
           "/CMakeLists.json"},
  };
  for (const auto& [args, reason] : cases) {
    // A fresh string for each case, so that a message left by the case before cannot satisfy the
    // comparison.
    std::string error;
    EXPECT_FALSE(Parse(args, error)) << args.front();
    EXPECT_EQ(error, reason);
  }
  std::string error;
  // The first and last day allowed are accepted. Each --today passes through its reader, so a
  // refusal of either would fail the parse, although only the second one stays in the options.
  EXPECT_TRUE(
      Parse({"--today", "2261-12-31", "--today", "1678-01-01", "--open", "ShopWindow"}, error))
      << error;
}

TEST(AppOptions, SceneIsAResourcePathOrAFileInTheResourceFolder) {
  // The same scene in each form: no flag, a resource path, a file, and a file whose path takes a
  // detour through ".." and ".", which must come out just as short.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "scenes/Main"},
      {{"--scene", "scenes/Figures"}, "scenes/Figures"},
      {{"--scene", SR_SOURCE_ASSETS "/scenes/Figures.json"}, "scenes/Figures"},
      {{"--scene", SR_SOURCE_ASSETS "/../assets/scenes/./Figures.json"}, "scenes/Figures"},
  };
  for (const auto& [args, scene] : cases) {
    std::string error;
    auto o = Parse(args, error);
    // Stops the test here, since the next check reads through the optional and would be undefined
    // on an empty one.
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->scene, scene);
  }
}

TEST(AppOptions, SceneFileOutsideTheResourceFolderIsRefused) {
  // The file must exist and end in ".json"; otherwise an earlier refusal would hide the one tested
  // here.
  auto dir = std::filesystem::temp_directory_path() / "shieldrush-scene-outside.json";
  std::filesystem::create_directories(dir.parent_path());
  {
    FILE* f = fopen(dir.c_str(), "w");
    ASSERT_TRUE(f);
    // The content does not matter: parsing looks at the path and never opens the scene.
    fputs("{}", f);
    fclose(f);
  }
  std::string error;
  EXPECT_FALSE(Parse({"--scene", dir.string()}, error));
  // The message carries the canonical path, so this comparison expects a temporary folder that is
  // not reached through a link. The folder it names is the first root, not the generated one.
  EXPECT_EQ(error,
            "--scene: " + dir.string() + " is not inside the resource folder " SR_SOURCE_ASSETS);
  std::filesystem::remove(dir);
}

TEST(AppOptions, HelpListsEveryFlagWithItsMeaning) {
  std::string usage = Usage();
  // Each flag is searched with two spaces on either side: the indent of its row and the smallest
  // gap before its meaning. So "--state-hash" cannot be found inside "--state-hash-every N".
  for (const char* flag :
       {"--headless", "--frames N", "--seed N", "--assets DIR", "--data-dir DIR", "--fixed-dt S",
        "--trace-bus", "--state-hash", "--state-hash-every N", "--reset-save", "--size WxH",
        "--screenshot FILE", "--at-frame N", "--input FILE", "--scene PATH", "--open WINDOW",
        "--today YYYY-MM-DD", "--help"})
    EXPECT_NE(usage.find(std::string("  ") + flag + "  "), std::string::npos) << flag;
  std::string error;
  // To the parser --help is a flag like the others: it sets a field and the parse succeeds, while
  // printing is left to the caller.
  auto o = Parse({"--help"}, error);
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->help);
}

}  // namespace
}  // namespace app
