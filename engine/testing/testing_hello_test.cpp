// Hello, testing: a stage ticks a headless World on a fixed step, in a data folder of its own
// that goes with it, and captures every log line for exact checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"

namespace engine {
namespace {

TEST(TestingHello, AStageTicksOnItsStepInAFolderOfItsOwnAndHearsTheLog) {
  std::string folder;
  {
    Stage stage(Stage::Options{.dt = 0.25f});
    folder = stage.dataDir();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    stage.Tick(4);
    EXPECT_EQ(stage.world().time().frameCount, 4);
    EXPECT_FLOAT_EQ(stage.world().time().time, 1.0f);
    Log::Warning("the crate is missing");
    EXPECT_TRUE(stage.log().Has(LogLevel::Warning, "the crate is missing"));
    EXPECT_EQ(stage.log().Count(LogLevel::Error), 0u);
  }
  EXPECT_FALSE(std::filesystem::exists(folder));

  TempAssets files;  // a resource folder of the test's own, with the game's settings
  files.Write("notes.txt", "hello");
  Stage stage({.assetsDir = files.dir()});
  EXPECT_TRUE(stage.world().settings().loaded());
}

}  // namespace
}  // namespace engine
