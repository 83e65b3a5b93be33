/*
 * Plays the sign-in calendar against a date the tests move by hand, with three rows that pay 100,
 * 200 and 300 gold. Moving the date changes no state by itself; a refresh has to follow, and
 * several tests check the states on both sides of it. The last test covers the date text and the
 * day count alone, without the fixture.
 */
#include "game/logic/sign_mgr.h"

#include "game/logic/currency_mgr.h"
#include "game/logic/logic_test_kit.h"
#include "game/logic/task_mgr.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using engine::LogLevel;
using Lines = std::vector<std::string>;
using States = std::vector<SignState>;
using testkit::AddSign;

constexpr SignState C = SignState::CanSign, S = SignState::Signed, L = SignState::SignLock;

class SignMgrTest : public testkit::LogicTest {
 protected:
  SignMgrTest() {
    for (int day = 1; day <= 3; ++day) AddSign(day, day * 100);
    // Set before Boot, whose Init already asks for the date. The function reads date_ at each
    // call, so NextDays takes effect without setting it again.
    sign_.today = [this] { return date_; };
  }
  void Boot() {
    CurrencyMgr::Instance().Init();
    TaskMgr::Instance().Init();
    sign_.Init();
  }
  void NextDays(int n) {
    // Goes through a day count so that month and year ends carry: ten days after 2026-12-23 is
    // 2027-01-02.
    date_ = SignDate::Date{std::chrono::sys_days(date_) + std::chrono::days(n)};
  }
  States states() const {
    States out;
    for (auto& info : sign_.signInfoList) out.push_back(info->signState);
    return out;
  }

  SignDate::Date date_ = 2026y / 12 / 23;
  SignMgr& sign_ = SignMgr::Instance();
  testkit::BusRecorder bus_{SendType::TaskValueChange, SendType::SignDayChange,
                            SendType::GoldChange};
};

TEST_F(SignMgrTest, AFreshInstallCanSignDayOne) {
  Boot();
  // No date is stored, so yesterday stands in for it.
  EXPECT_EQ(sign_.dayInterval, 1);
  EXPECT_EQ(states(), (States{C, L, L}));
  EXPECT_EQ(sign_.LastSignedTime(), "2026-12-22 00:00:00");
  EXPECT_FALSE(prefs().HasKey("LastSignedTime"));
}

TEST_F(SignMgrTest, SigningPaysTheGoldAndLocksTheCalendarUntilTheNextDay) {
  Boot();
  sign_.TrySign(1);
  EXPECT_EQ(sign_.SignDay(), 1);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100);
  EXPECT_EQ(prefs().GetString("LastSignedTime", ""), "2026-12-23 00:00:00");
  EXPECT_EQ(sign_.dayInterval, 0);
  EXPECT_EQ(states(), (States{S, L, L}));
  EXPECT_EQ(bus_.lines,
            (Lines{"TaskValueChange SignInDay", "SignDayChange 1", "GoldChange 100 100"}));

  sign_.TrySign(2);  // the same calendar day: nothing
  EXPECT_FALSE(sign_.HasCanSign());
  EXPECT_EQ(sign_.SignDay(), 1);

  NextDays(1);
  EXPECT_EQ(states(), (States{S, L, L}));  // an open app learns of midnight at the next refresh
  EXPECT_TRUE(sign_.HasCanSign());
  // HasCanSign refreshed the rows as it looked, which is why the same read now differs from the
  // one before it.
  EXPECT_EQ(states(), (States{S, C, L}));
}

TEST_F(SignMgrTest, TenDaysAwayOpenOnlyTheNextDay) {
  Boot();
  sign_.TrySign(1);
  NextDays(10);
  sign_.RefreshList();
  // An interval of 10 opens no more than an interval of 1 does: missed days are neither skipped
  // nor made up.
  EXPECT_EQ(states(), (States{S, C, L}));
  // Day 3 is still locked here; the second attempt on it fails as well, because signing day 2 has
  // used up this calendar day.
  sign_.TrySign(3);
  sign_.TrySign(2);
  sign_.TrySign(3);
  EXPECT_EQ(sign_.SignDay(), 2);
  EXPECT_EQ(states(), (States{S, S, L}));
}

TEST_F(SignMgrTest, EveryRewardIsGold) {
  // Added before Boot, so that day 1 pays 3 gold instead of the fixture's 100.
  testkit::AddSign(1, 3, RewardType::Item);
  Boot();
  sign_.TrySign(1);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 3);
}

TEST_F(SignMgrTest, AfterTheLastDayNothingOpensAgain) {
  Boot();
  for (int day = 1; day <= 3; ++day) {
    sign_.TrySign(day);
    NextDays(1);
    // Needed in each round, as TrySign goes by the cached state and would refuse the next day
    // without it.
    sign_.RefreshList();
  }
  EXPECT_EQ(states(), (States{S, S, S}));
  NextDays(30);
  // The sign day is 3 and there is no row 4, so no row can match the next day, however long the
  // wait.
  EXPECT_FALSE(sign_.HasCanSign());
}

TEST_F(SignMgrTest, AClockSetBackKeepsTheNextDayLocked) {
  Boot();
  sign_.TrySign(1);
  NextDays(-2);
  EXPECT_FALSE(sign_.HasCanSign());
  // The sign-in is stored for the 23rd and the clock shows the 21st. Three days on it shows the
  // 24th, an interval of 1, and day 2 opens.
  EXPECT_EQ(sign_.dayInterval, -2);
  NextDays(3);
  EXPECT_TRUE(sign_.HasCanSign());
}

TEST_F(SignMgrTest, ADateThatCannotBeReadIsLoggedAndTakenAsAbsent) {
  // For instance one written in a region's own form by an older build.
  prefs().SetString("LastSignedTime", "23/12/2026 0:00:00");
  prefs().SetInt("SignInDay", 1);
  Boot();
  EXPECT_TRUE(log().Has(LogLevel::Error,
                        "SignMgr: the last sign-in date \"23/12/2026 0:00:00\" "
                        "cannot be read; treated as absent"));
  EXPECT_EQ(sign_.dayInterval, 1);
  // The unreadable date costs only the date: the one signed day is kept, and day 2 opens as if the
  // last sign-in had been yesterday.
  EXPECT_EQ(states(), (States{S, C, L}));
  sign_.TrySign(2);
  // Signing replaces the unreadable text with the fixed form, so the next start can read it.
  EXPECT_EQ(prefs().GetString("LastSignedTime", ""), "2026-12-23 00:00:00");
}

TEST_F(SignMgrTest, ADayWithoutARowIsLogged) {
  Boot();
  sign_.TrySign(42);
  EXPECT_TRUE(log().Has(LogLevel::Error, "signInfo is null:42"));
  EXPECT_TRUE(bus_.lines.empty());
}

TEST(SignDate, TheStoredFormReadsBackAndNothingElseDoes) {
  EXPECT_EQ(SignDate::MidnightText(2026y / 1 / 5), "2026-01-05 00:00:00");
  EXPECT_EQ(SignDate::Parse("2026-01-05 00:00:00"), std::optional(2026y / 1 / 5));
  EXPECT_EQ(SignDate::Parse("2024-02-29 13:45:10"), std::optional(2024y / 2 / 29));
  // The texts fail at different checks: length, separators, the clock's range or the calendar. The
  // last one has the right length and separators, and only its plus sign gives it away.
  for (const char* text : {"", "2026-1-5 00:00:00", "2026-02-30 00:00:00", "2026-13-01 00:00:00",
                           "2026-01-05T00:00:00", "2026-01-05 24:00:00", "12/23/2026 12:00:00 AM",
                           "2026-01-05 00:00:00Z", "+026-01-05 00:00:00"})
    EXPECT_EQ(SignDate::Parse(text), std::nullopt) << text;
  EXPECT_EQ(SignDate::DaysBetween(2026y / 12 / 31, 2027y / 1 / 1), 1);
  // Two days and not one, because 2024 has a 29 February in between.
  EXPECT_EQ(SignDate::DaysBetween(2024y / 3 / 1, 2024y / 2 / 28), -2);
}

}  // namespace
}  // namespace game
