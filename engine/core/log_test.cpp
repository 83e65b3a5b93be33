// The log's recent lines, as the inspector's log panel reads them.
#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RecentLogLines, KeepsTheNewestLinesInOrderAndCountsAllOfThem) {
  Log::SetConsole(false);
  RecentLogLines recent(3);
  Log::Info("one");
  {
    RecentLogLines other(10);
    Log::Warning("two");
    EXPECT_EQ(other.lines().size(), 1u);
  }
  Log::Error("three");
  Log::Info("four");
  EXPECT_EQ(recent.total(), 4u);
  ASSERT_EQ(recent.lines().size(), 3u);
  EXPECT_EQ(recent.lines()[0], (LogLine{LogLevel::Warning, "two"}));
  EXPECT_EQ(recent.lines()[1], (LogLine{LogLevel::Error, "three"}));
  EXPECT_EQ(recent.lines()[2], (LogLine{LogLevel::Info, "four"}));
  Log::SetConsole(true);
}

}  // namespace
}  // namespace engine
