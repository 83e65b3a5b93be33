// One game per data folder: the lock is held while its owner lives and refused to anyone else.
#include "engine/platform/data_folder_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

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

TEST(DataFolderLock, AFolderWithoutRoomForTheLockFileGetsAnEmptyLock) {
  Stage stage;
  std::string error;
  auto lock = DataFolderLock::Acquire(stage.dataDir() + "/missing/folder", &error);
  ASSERT_TRUE(lock);
  EXPECT_FALSE(lock->held());
}

}  // namespace
}  // namespace engine
