// ToolMgr and TimeMgr: delayed calls on game time, random choices, blink, time texts.
#include "game/framework/tool_mgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <locale>
#include <set>
#include <string>

#include "engine/platform/browser_page.h"
#include "engine/testing/stage.h"
#include "game/framework/time_mgr.h"

namespace game {
namespace {

TEST(ToolMgr, DelayCallBackFiresOnceAfterTheDelayAndNotWhileTimeStands) {
  // Each tick is 0.1 s of game time, so the 0.5 s delay is five ticks long.
  engine::Stage stage(engine::Stage::Options{.dt = 0.1f});
  int calls = 0;
  ToolMgr::DelayCallBack([&] { ++calls; }, 0.5f);
  // Adds 10 where the other callback adds 1, so the total tells which of them ran and how often.
  ToolMgr::DelayCallBack([&] { calls += 10; }, 0.0f);
  EXPECT_EQ(calls, 0) << "never inside the call";
  // Stops game time before the first tick; ten ticks then pass without bringing the longer delay
  // any nearer.
  stage.world().time().timeScale = 0;
  stage.Tick(10);
  EXPECT_EQ(calls, 10) << "a zero delay ends at the next resumption; the other waits";
  stage.world().time().timeScale = 1;
  // Four ticks make 0.4 s, still short of the delay.
  stage.Tick(4);
  EXPECT_EQ(calls, 10);
  // Goes one tick past the exact 0.5 s, so rounding in the sum of float steps cannot decide the
  // result.
  stage.Tick(2);
  EXPECT_EQ(calls, 11);
  stage.Tick(10);
  EXPECT_EQ(calls, 11);
}

TEST(ToolMgr, RandomChoices) {
  engine::Stage stage;
  std::set<int> ranged;
  for (int i = 0; i < 200; ++i) {
    // The draw is 0 to 4. The running sum is 0 after the first entry, which no draw is below, and
    // 5 after the second, which every draw is below, so a weight of 0 is never chosen.
    EXPECT_EQ(ToolMgr::RandomWithWeight<int>({1, 2, 3}, {0, 5, 0}), 2);
    ranged.insert(ToolMgr::RandomRange({3, 5}));
    EXPECT_EQ(ToolMgr::RangeWithMax(1, 1), 1);
  }
  // Both ends included: 200 draws of three values miss one with a chance of about 1e-35.
  EXPECT_EQ(ranged, (std::set<int>{3, 4, 5}));
  // One entry is returned as it is; an empty list gives 0 and logs the first of the errors checked
  // below.
  EXPECT_EQ(ToolMgr::RandomRange({7}), 7);
  EXPECT_EQ(ToolMgr::RandomRange({}), 0);
  // Two values with one weight cannot be matched, so the first value is returned and an error is
  // logged.
  EXPECT_EQ(ToolMgr::RandomWithWeight<int>({4, 5}, {1}), 4);
  std::vector<int> bag{1, 2, 3};
  std::set<int> drawn;
  // Each draw takes its value out of the bag, so three draws yield all three values in whatever
  // order.
  for (int i = 0; i < 3; ++i) drawn.insert(ToolMgr::RandomAndRemove(bag));
  EXPECT_EQ(drawn, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(ToolMgr::RandomAndRemove(bag), 0);
  auto& log = stage.log();
  // Compares the whole list of errors, so the calls with valid input must have logged none.
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            (std::vector<std::string>{"getrandom list is null", "list and weight count is unique",
                                      "getrandom list is null"}));
}

TEST(ToolMgr, FlashGoBlinksFlashNumPlusOneTimesAndLeavesTheObjectShown) {
  // The tick equals the blink's step, so the object changes at most once per tick and no hide is
  // missed.
  engine::Stage stage(engine::Stage::Options{.dt = 0.05f});
  engine::SceneObject* o = stage.world().CreateObject("blinker");
  ToolMgr::FlashGo(o, 2);
  EXPECT_FALSE(o->activeSelf()) << "the first hide happens inside the call";
  // Starts at 1 for the hide that has already happened; the loop counts only changes from shown to
  // hidden.
  int hides = 1;
  bool wasActive = false;
  // Three blinks need six waits; the remaining ticks would reveal a blink too many.
  for (int i = 0; i < 12; ++i) {
    stage.Tick();
    if (wasActive && !o->activeSelf()) ++hides;
    wasActive = o->activeSelf();
  }
  EXPECT_EQ(hides, 3);
  EXPECT_TRUE(o->activeSelf());
}

TEST(ToolMgr, TextHelpers) {
  struct Case {
    float seconds;
    bool zero;
    const char* text;
  };
  // The cases cover both readings of 0, a fraction that is cut off and not rounded, the carry into
  // minutes, the change to two-digit minutes at 600, and an hour kept as minutes.
  for (const Case& c :
       {Case{0, false, "--:--"}, Case{0, true, "00:00"}, Case{59.9f, false, "00:59"},
        Case{61, false, "01:01"}, Case{600, false, "10:00"}, Case{3600, false, "60:00"}})
    EXPECT_EQ(ToolMgr::GetTimeDesc(c.seconds, c.zero), c.text) << c.seconds;
  EXPECT_EQ(ToolMgr::GetLangDesc(6), "中文");
  EXPECT_EQ(ToolMgr::GetLangDesc(29), "Português (PT)");
  // The values 10 and 40 are not in the table, one lying between listed values and one beyond the
  // last.
  EXPECT_EQ(ToolMgr::GetLangDesc(10), "English");
  EXPECT_EQ(ToolMgr::GetLangDesc(40), "English");
  EXPECT_FLOAT_EQ(ToolMgr::DampenFactor(3, 0), 0);
  // With dampening 100 the factor is 1 in float precision, so the step equals the gap of 1 and the
  // target itself is returned.
  EXPECT_FLOAT_EQ(ToolMgr::Dampen(0, 1, 100, 1, 0), 1) << "never passes the target";
}

TEST(TimeMgr, TimeStampsRoundHalvesToEven) {
  // A second is 10,000,000 ticks, so this lies exactly between 10 and 11 and goes to the even 10;
  // the next lies between 11 and 12 and goes up to 12.
  EXPECT_EQ(TimeMgr::RoundTicks(105'000'000, true), 10);  // 10.5 s
  EXPECT_EQ(TimeMgr::RoundTicks(115'000'000, true), 12);  // 11.5 s
  EXPECT_EQ(TimeMgr::RoundTicks(16'000'000, true), 2);    // 1.6 s rounds, never truncates
  EXPECT_EQ(TimeMgr::RoundTicks(25'000, false), 2);       // 2.5 ms
  int64_t s = TimeMgr::GetTimeStamp(true), ms = TimeMgr::GetTimeStamp(false);
  // The two stamps come from separate clock readings and are rounded to different units, so they
  // may differ a little.
  EXPECT_NEAR(static_cast<double>(ms) / 1000.0, static_cast<double>(s), 2.0);
}

TEST(TimeMgr, TheTimeTextFollowsTheUsersLocaleAndFallsBackToTheCLocale) {
  setenv("TZ", "UTC", 1);
  // Makes the C library take up the changed TZ, on which the local time below depends.
  tzset();
  const std::time_t moment = 1'700'000'000;  // 2023-11-14 22:13:20 UTC
  EXPECT_EQ(TimeMgr::GetTimeDesc(moment, std::locale::classic()), "11/14/23 22:13:20");
  // The environment's locale is the one used, and one this system lacks is no failure.
  for (const char* name : {"C.UTF-8", "xx_XX.UTF-8"}) {
    SCOPED_TRACE(name);
    // Set before UserLocale is called, as that reads the environment. The second name stands for a
    // locale the system does not have, which must give the C locale.
    setenv("LC_ALL", name, 1);
    // Where the C library leaves the environment's locale unnamed, the text below still holds.
    if constexpr (engine::kNamesEnvironmentLocale) {
      EXPECT_EQ(TimeMgr::UserLocale().name(), std::string(name).starts_with("C") ? name : "C");
    }
    EXPECT_EQ(TimeMgr::GetTimeDesc(moment, TimeMgr::UserLocale()), "11/14/23 22:13:20");
  }
  // The variable belongs to the whole process, so it is removed before later code can read it.
  unsetenv("LC_ALL");
  // This form uses the current moment, so no fixed text can be expected.
  EXPECT_FALSE(TimeMgr::GetTimeDesc().empty());
}

}  // namespace
}  // namespace game
