#include "engine/platform/app_focus.h"

#include <gtest/gtest.h>

#include "engine/testing/stage.h"

namespace engine {
namespace {

// Usage: the window layer reports focus; listeners hear changes only.
TEST(AppFocus, HelloListenersHearChangesOnly) {
  Stage stage;
  AppFocus& focus = AppFocus::Of(stage.world());
  EXPECT_TRUE(focus.hasFocus());  // headless: never lost
  std::vector<bool> heard;
  int id = focus.Listen([&](bool has) { heard.push_back(has); });
  focus.Report(true);  // no change
  focus.Report(false);
  focus.Report(true);
  focus.Unlisten(id);
  focus.Report(false);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  EXPECT_FALSE(focus.hasFocus());
}

}  // namespace
}  // namespace engine
