// The log's recent lines, as the inspector's log panel reads them, and the limit on a flood.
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

// One fault, a hundred lines: the first ones show, one line at the gravest level counts the rest;
// a limit inside another counts alone, and its closing line counts for the outer one.
TEST(LogLimit, ShowsTheFirstLinesAndCountsTheRest) {
  Log::SetConsole(false);
  LogCapture log;
  {
    LogLimit outer("outer", 2);
    {
      LogLimit table("shop table", 2);
      for (int i = 0; i < 100; ++i) Log::Warning("row " + std::to_string(i));
      Log::Error("row 100");
      EXPECT_EQ(table.hidden(), 99u);
    }
    Log::Info("after");
    Log::Info("hidden");
  }
  EXPECT_EQ(log.lines(),
            (std::vector<LogLine>{
                {LogLevel::Warning, "row 0"},
                {LogLevel::Warning, "row 1"},
                {LogLevel::Error, "shop table: 99 more message(s) like these were not shown"},
                {LogLevel::Info, "after"},
                {LogLevel::Info, "outer: 1 more message(s) like these were not shown"}}));
  Log::SetConsole(true);
}

}  // namespace
}  // namespace engine
