// The store of a data folder: a folder that cannot be written, and starting over.

#include "engine/platform/prefs_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/world.h"
#include "engine/platform/as_another_user.h"
#include "engine/platform/memory_prefs.h"
#include "engine/platform/sqlite_prefs.h"
#include "engine/runtime/engine_runtime.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

struct Unwritable {
  const char* name;
  // Makes an unwritable data folder under `root`; returns its path, or empty to skip the case.
  std::function<std::string(const std::string& root)> make;
};

class PrefsFolderUnwritable : public testing::TestWithParam<Unwritable> {
 protected:
  // Runs before `stage_` is destroyed, so the folder is writable again by then. The BelowAFile
  // case makes no "ro" folder, and the error_code overload keeps that from throwing.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(stage_.dataDir() + "/ro", fs::perms::owner_all, ec);
  }
  Stage stage_;
};

TEST_P(PrefsFolderUnwritable, TheGameRunsOnAnInMemoryStoreWithOneError) {
  std::string dataDir = GetParam().make(stage_.dataDir());
  if (dataDir.empty()) GTEST_SKIP() << "this user may write anywhere";
  // Drops what the stage logged while it was set up, since the count below is meant for the second
  // World's errors.
  stage_.log().Clear();

  WorldOptions options;
  options.dataDir = dataDir;
  World world(options);
  InstallEngine(world);
  Prefs& prefs = Prefs::Of(world);
  EXPECT_NE(dynamic_cast<MemoryPrefs*>(&prefs), nullptr);
  prefs.SetInt("Gold", 30);
  EXPECT_EQ(prefs.GetInt("Gold", 0), 30);
  // A frame runs before the count, so that an error repeated by the running game would show up
  // too.
  world.Tick(1.0f / 60);

  auto errors = stage_.log().Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  // rfind with position 0 matches only at the start, which makes this a prefix test. The prefix
  // ends at the opening bracket, so the reason that follows is left open.
  EXPECT_EQ(errors[0].rfind("Preferences: cannot keep saves in " + dataDir + " (", 0), 0u)
      << errors[0];
  // With a regular file in the middle of the path, exists answers false rather than throwing, so
  // the check works for both cases.
  EXPECT_FALSE(fs::exists(PrefsFolder::FilePath(dataDir)));
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsFolderUnwritable,
                         testing::Values(Unwritable{"BelowAFile",
                                                    [](const std::string& root) {
                                                      std::ofstream(root + "/file") << "x";
                                                      // A regular file stands where a parent directory is
                                                      // needed, so "saves" cannot be created here even by
                                                      // root.
                                                      return root + "/file/saves";
                                                    }},
                                         Unwritable{"ReadOnlyFolder",
                                                    [](const std::string& root) -> std::string {
                                                      // Below the stage's folder, which holds
                                                      // the stage's own save.
                                                      std::string dir = root + "/ro";
                                                      fs::create_directories(dir);
                                                      // Replaces the whole mode, leaving 0500: the owner
                                                      // can list and enter the folder but cannot create an
                                                      // entry in it.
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
                           // The name becomes the last part of the test's name, so it must differ
                           // between cases and use only letters, digits and underscores.
                           return info.param.name;
                         });

// A read-only data folder that holds a save: the saved values show, this run's changes stay in
// memory, and the file is left exactly as it was. The run is an ordinary user's, for whom the
// folder's mode holds (root writes any folder).
TEST(PrefsFolder, AReadOnlyFolderShowsItsSavesAndLeavesThemAlone) {
  Stage stage;
  std::string dir = stage.dataDir() + "/saves";
  // The store is a temporary, destroyed at the end of this statement, so it is gone before the
  // owner and mode change below.
  PrefsFolder::Open(dir)->SetInt("Gold", 700);
  LetThrough(dir);
  // Root hands the files and then the folder to the other user, whose access the owner bits then
  // decide. Without this step those bits would still describe root.
  if (geteuid() == 0) {
    for (auto& entry : fs::directory_iterator(dir))
      ASSERT_EQ(chown(entry.path().c_str(), kOtherUid, kOtherGid), 0);
    ASSERT_EQ(chown(dir.c_str(), kOtherUid, kOtherGid), 0);
  }
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  std::string before;
  std::getline(std::ifstream(PrefsFolder::FilePath(dir), std::ios::binary), before, '\0');
  auto report = AsAnotherUser([&](ChildReport& r) {
    LogCapture log;
    auto prefs = PrefsFolder::Open(dir);
    r.values[0] = prefs->GetInt("Gold", 0);
    // The store accepts the write and reports success although the file cannot change; the next
    // read must give 800, not the 700 on disk.
    r.values[1] = prefs->SetInt("Gold", 800);
    r.values[2] = prefs->GetInt("Gold", 0);
    auto errors = log.Texts(LogLevel::Error);
    r.values[3] = static_cast<int>(errors.size());
    if (!errors.empty()) r.SetText(errors[0]);
  });
  // Restored before the first ASSERT, which would otherwise leave the test early with the folder
  // still read-only.
  fs::permissions(dir, fs::perms::owner_all);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->values[0], 700);
  EXPECT_EQ(report->values[1], 1);
  EXPECT_EQ(report->values[2], 800);
  EXPECT_EQ(report->values[3], 1) << report->text;
  EXPECT_NE(std::string(report->text).find("showing the saves of " + PrefsFolder::FilePath(dir)),
            std::string::npos)
      << report->text;
  std::string after;
  std::getline(std::ifstream(PrefsFolder::FilePath(dir), std::ios::binary), after, '\0');
  EXPECT_EQ(after, before);
  // Opens the database directly, past PrefsFolder, to see what is on disk. `before` only lends its
  // room for the error text here, as the comparison is done.
  EXPECT_EQ(SqlitePrefs::Open(PrefsFolder::FilePath(dir), &before)->GetInt("Gold", 0), 700);
}

TEST(PrefsFolder, ResetMovesTheSavesAsideAndStartsEmpty) {
  Stage stage;
  std::string dir = stage.dataDir() + "/saves";
  EXPECT_EQ(PrefsFolder::Reset(dir), "");  // nothing to move yet

  PrefsFolder::Open(dir)->SetInt("Gold", 700);
  std::string first = PrefsFolder::Reset(dir);
  PrefsFolder::Open(dir)->SetInt("Gold", 5);
  std::string second = PrefsFolder::Reset(dir);  // within the same second: a second name

  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(first.rfind(PrefsFolder::FilePath(dir) + ".reset-", 0), 0u) << first;
  std::string error;
  // Finding 700 and 5 each under its own name shows that the second reset did not overwrite the
  // first.
  EXPECT_EQ(SqlitePrefs::Open(first, &error)->GetInt("Gold", 0), 700);
  EXPECT_EQ(SqlitePrefs::Open(second, &error)->GetInt("Gold", 0), 5);
  EXPECT_FALSE(PrefsFolder::Open(dir)->HasKey("Gold"));
  EXPECT_EQ(stage.log().Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace engine
