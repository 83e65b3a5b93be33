// One game per data folder: the lock is held while its owner lives and refused to anyone else.
#include "engine/platform/data_folder_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/platform/as_another_user.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

TEST(DataFolderLock, HelloASecondHolderIsRefusedUntilTheFirstLetsGo) {
  Stage stage;
  std::string error;
  auto first = DataFolderLock::Acquire(stage.dataDir(), &error);
  ASSERT_TRUE(first) << error;
  EXPECT_TRUE(first->held());
  // Each holder opens the file on its own, as a second process would.
  EXPECT_FALSE(DataFolderLock::Acquire(stage.dataDir(), &error));
  EXPECT_EQ(error, "the data folder " + stage.dataDir() +
                       " is in use by another shieldrush (process " + std::to_string(getpid()) +
                       "); quit it or pick another --data-dir");
  first.reset();
  EXPECT_TRUE(DataFolderLock::Acquire(stage.dataDir(), &error));
}

// Without its lock file a folder is not locked, so a second game could use it at the same time:
// no lock is no run. Only a read-only folder that holds the lock file is locked through it.
TEST(DataFolderLock, ALockFileThatCannotBeHadIsRefused) {
  Stage stage;
  std::string dir = stage.dataDir() + "/saves";
  std::filesystem::create_directories(dir);
  std::string lockFile = dir + "/" + DataFolderLock::kFileName;
  LetThrough(dir);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(dir.c_str(), kOtherUid, kOtherGid), 0);
  }
  struct Case {
    const char* name;
    std::string folder;
    std::function<void()> make;
    bool locked;
  };
  const Case cases[] = {
      {"below a regular file", stage.dataDir() + "/file/saves",
       [&] { std::ofstream(stage.dataDir() + "/file") << "x"; }, false},
      {"a lock file of mode 000", dir,
       [&] {
         std::ofstream(lockFile).flush();
         if (geteuid() == 0) {
           ASSERT_EQ(chown(lockFile.c_str(), 4242, 4242), 0);
         }
         std::filesystem::permissions(lockFile, std::filesystem::perms::none);
       },
       false},
      {"a read-only folder holding the lock file", dir,
       [&] {
         std::filesystem::remove(lockFile);
         std::ofstream(lockFile).flush();
         std::filesystem::permissions(
             lockFile, std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
         std::filesystem::permissions(
             dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                      std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
       },
       true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    auto report = AsAnotherUser([&](ChildReport& r) {
      std::string error;
      auto lock = DataFolderLock::Acquire(c.folder, &error);
      r.values[0] = lock != nullptr;
      r.values[1] = lock && lock->held();
      r.SetText(error);
    });
    ASSERT_TRUE(report);
    EXPECT_EQ(report->values[0], c.locked) << report->text;
    if (c.locked) {
      EXPECT_EQ(report->values[1], 1);
    } else {
      EXPECT_EQ(
          std::string(report->text).rfind("cannot lock the data folder " + c.folder + ": ", 0), 0u)
          << report->text;
    }
  }
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace engine
