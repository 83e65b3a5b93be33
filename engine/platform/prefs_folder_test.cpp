// The store of a data folder: a folder that cannot be written, and starting over.

#include "engine/platform/prefs_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/world.h"
#include "engine/platform/memory_prefs.h"
#include "engine/platform/sqlite_prefs.h"
#include "engine/runtime/engine_runtime.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// One way to get a folder that refuses new files; name becomes the suffix of the test's name.
struct Unwritable {
  const char* name;
  // Makes an unwritable data folder under `root`; returns its path, or empty to skip the case.
  std::function<std::string(const std::string& root)> make;
};

class PrefsFolderUnwritable : public testing::TestWithParam<Unwritable> {
 protected:
  // Runs while stage_ still exists. The overload with an error code does not throw when the case
  // made no ro folder.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(stage_.dataDir() + "/ro", fs::perms::owner_all, ec);
  }
  Stage stage_;
};

TEST_P(PrefsFolderUnwritable, TheGameRunsOnAnInMemoryStoreWithOneError) {
  std::string dataDir = GetParam().make(stage_.dataDir());
  if (dataDir.empty()) GTEST_SKIP() << "this user may write anywhere";
  stage_.log().Clear();

  WorldOptions options;
  options.dataDir = dataDir;
  World world(options);
  InstallEngine(world);
  Prefs& prefs = Prefs::Of(world);
  // Prefs::Of makes a MemoryPrefs for a World that was given no store, so this check alone does
  // not show that the folder was tried; the error line below does.
  EXPECT_NE(dynamic_cast<MemoryPrefs*>(&prefs), nullptr);
  prefs.SetInt("Gold", 30);
  EXPECT_EQ(prefs.GetInt("Gold", 0), 30);
  world.Tick(1.0f / 60);

  auto errors = stage_.log().Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  // rfind with position 0 matches at the start only, so this is a prefix check. The text stops at
  // the bracket because the reason after it comes from the system and depends on the case.
  EXPECT_EQ(errors[0].rfind("Preferences: cannot keep saves in " + dataDir + " (", 0), 0u)
      << errors[0];
  EXPECT_FALSE(fs::exists(PrefsFolder::FilePath(dataDir)));
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsFolderUnwritable,
                         testing::Values(Unwritable{"BelowAFile",
                                                    [](const std::string& root) {
                                                      // A plain file in the middle of the path:
                                                      // create_directories cannot make saves below it, so
                                                      // the probe file is not even tried.
                                                      std::ofstream(root + "/file") << "x";
                                                      return root + "/file/saves";
                                                    }},
                                         Unwritable{"ReadOnlyFolder",
                                                    [](const std::string& root) -> std::string {
                                                      // Below the stage's folder, which holds
                                                      // the stage's own save.
                                                      std::string dir = root + "/ro";
                                                      fs::create_directories(dir);
                                                      // The folder can be listed and entered but takes no
                                                      // new entry: create_directories succeeds because it
                                                      // exists already, and creating the probe file is
                                                      // what fails.
                                                      fs::permissions(dir,
                                                                      fs::perms::owner_read |
                                                                          fs::perms::owner_exec);
                                                      // Root writes any folder of its own,
                                                      // but none of procfs.
                                                      if (access(dir.c_str(), W_OK) == 0)
                                                        return "/proc/self";
                                                      return dir;
                                                    }}),
                         [](const testing::TestParamInfo<Unwritable>& info) {
                           return info.param.name;
                         });

// A read-only data folder that holds a save: the saved values show, this run's changes stay in
// memory, and the file is left exactly as it was.
TEST(PrefsFolder, AReadOnlyFolderShowsItsSavesAndLeavesThemAlone) {
  Stage stage;
  std::string dir = stage.dataDir() + "/saves";
  // The temporary store is destroyed at the end of this statement, so the database is closed
  // before the folder loses its write permission.
  PrefsFolder::Open(dir)->SetInt("Gold", 700);
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  if (access(dir.c_str(), W_OK) == 0) {
    fs::permissions(dir, fs::perms::owner_all);
    GTEST_SKIP() << "this user may write anywhere";
  }
  std::string before;
  std::getline(std::ifstream(PrefsFolder::FilePath(dir), std::ios::binary), before, '\0');
  stage.log().Clear();
  auto prefs = PrefsFolder::Open(dir);
  EXPECT_EQ(prefs->GetInt("Gold", 0), 700);
  // The write succeeds although the folder is read-only: the store is a MemoryPrefs seeded from
  // the file, and 800 replaces 700 in memory only.
  EXPECT_TRUE(prefs->SetInt("Gold", 800));
  EXPECT_EQ(prefs->GetInt("Gold", 0), 800);
  auto errors = stage.log().Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  // This wording comes only when the snapshot could be read; a folder without a readable save gets
  // the "cannot keep saves" line instead.
  EXPECT_NE(errors[0].find("showing the saves of " + PrefsFolder::FilePath(dir)), std::string::npos)
      << errors[0];
  prefs.reset();
  std::string after;
  std::getline(std::ifstream(PrefsFolder::FilePath(dir), std::ios::binary), after, '\0');
  EXPECT_EQ(after, before);
  fs::permissions(dir, fs::perms::owner_all);
}

TEST(PrefsFolder, ResetMovesTheSavesAsideAndStartsEmpty) {
  Stage stage;
  std::string dir = stage.dataDir() + "/saves";
  EXPECT_EQ(PrefsFolder::Reset(dir), "");  // nothing to move yet

  // Each store lives for one statement only, since Reset has to run while no store is open on the
  // folder.
  PrefsFolder::Open(dir)->SetInt("Gold", 700);
  std::string first = PrefsFolder::Reset(dir);
  PrefsFolder::Open(dir)->SetInt("Gold", 5);
  std::string second = PrefsFolder::Reset(dir);  // within the same second: a second name

  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(first.rfind(PrefsFolder::FilePath(dir) + ".reset-", 0), 0u) << first;
  std::string error;
  // The moved files are whole databases that open by themselves: 700 went aside with the first
  // save, 5 with the second.
  EXPECT_EQ(SqlitePrefs::Open(first, &error)->GetInt("Gold", 0), 700);
  EXPECT_EQ(SqlitePrefs::Open(second, &error)->GetInt("Gold", 0), 5);
  EXPECT_FALSE(PrefsFolder::Open(dir)->HasKey("Gold"));
  // Covers the very first Reset too: a missing database is no error.
  EXPECT_EQ(stage.log().Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace engine
