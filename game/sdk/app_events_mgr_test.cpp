/*
 * Exercises the events manager against a fake service that answers only when a test tells it to,
 * which holds the time before initialisation open for as long as needed. The fixture puts the fake
 * into the stage's world and then fetches the manager, and the fake's list of calls shows what
 * reached the service and in which order. The last test leaves the fake out and reads the report
 * file that the desktop service writes.
 */
#include "game/sdk/app_events_mgr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/platform/app_focus.h"
#include "engine/testing/stage.h"
#include "game/sdk/fake_app_events_service.h"
#include "game/sdk/sdk_services.h"

namespace game {
namespace {

using engine::LogLevel;
using Calls = std::vector<std::string>;
using Names = std::vector<std::string>;

class AppEventsMgrTest : public testing::Test {
 protected:
  // Members are initialised in declaration order, and the fake needs the stage's world, so the
  // stage comes first. The two references own nothing.
  engine::Stage stage_;
  FakeAppEventsService& fake_ =
      SdkServices::Of(stage_.world()).Use(std::make_unique<FakeAppEventsService>());
  AppEventsMgr& mgr_ = *AppEventsMgr::Instance();
};

TEST_F(AppEventsMgrTest, EventsWaitForTheServiceAndFollowTheActivationInOrder) {
  mgr_.Init();
  EXPECT_EQ(fake_.initRequests, 1);
  mgr_.ReportEvent("a");
  mgr_.ReportEvent("b", "level", int64_t{3});
  mgr_.ReportEvent("c");
  mgr_.Log_Event("d", std::any(5), std::nullopt);  // a value without a name: the name alone
  mgr_.ReportEvent("e", "mode", "hard", "map", "cave");
  // Three of the five events have no parameters; "b" and "e" wait in the other queue.
  EXPECT_EQ(mgr_.storedEvent, (Names{"a", "c", "d"}));
  ASSERT_EQ(mgr_.storedComplexEvent.size(), 2u);
  EXPECT_TRUE(fake_.calls.empty());

  fake_.FinishInit(true);
  // "b" was reported second but arrives fourth, because the queue of plain names is emptied first.
  EXPECT_EQ(fake_.calls,
            (Calls{"activate", "event a", "event c", "event d", "event b", "event e"}));
  EXPECT_TRUE(mgr_.storedEvent.empty());
  EXPECT_TRUE(mgr_.storedComplexEvent.empty());
  // The fake's events leave out the activation, so "b" is at index 3 here but at index 4 in calls.
  const EventParams& b = *fake_.events[3].params;
  EXPECT_EQ(std::any_cast<int64_t>(b.at("level")), 3);
  const EventParams& e = *fake_.events[4].params;
  ASSERT_EQ(e.size(), 2u);
  // A container sorted by name would start with "map" instead.
  EXPECT_EQ(e.begin()->first, "mode");  // the order the entries were added in
  EXPECT_EQ(std::any_cast<std::string>(e.at("map")), "cave");

  // Once ready, events go straight through with their parameters.
  mgr_.Log_Event("f", std::any(std::string("x")), "why");
  EXPECT_EQ(fake_.calls.back(), "event f");
  EXPECT_EQ(std::any_cast<std::string>(fake_.events.back().params->at("why")), "x");
  EXPECT_TRUE(mgr_.storedComplexEvent.empty());
}

TEST_F(AppEventsMgrTest, AFailedInitKeepsTheQueuesAndRegainedFocusAsksAgain) {
  mgr_.Init();
  mgr_.ReportEvent("a");
  fake_.FinishInit(false);
  EXPECT_TRUE(stage_.log().Has(LogLevel::Error,
                               "AppEventsMgr: the app-events service failed to initialise"));
  // A failed initialisation brings no activation either.
  EXPECT_TRUE(fake_.calls.empty());
  EXPECT_EQ(mgr_.storedEvent, (Names{"a"}));

  engine::AppFocus& focus = engine::AppFocus::Of(stage_.world());
  focus.Report(false);
  EXPECT_EQ(fake_.initRequests, 1);  // losing focus does nothing
  focus.Report(true);
  EXPECT_EQ(fake_.initRequests, 2);
  fake_.FinishInit(true);
  // There is one activation, from the callback: the regained focus found the service not ready and
  // only made a request. "a" has survived the failure.
  EXPECT_EQ(fake_.calls, (Calls{"activate", "event a"}));
}

TEST_F(AppEventsMgrTest, AReadyServiceGetsAnActivationAtInitAndAtEachRegainedFocus) {
  // Set before Init, so the manager takes the branch that activates at once and requests nothing.
  fake_.initialized = true;
  mgr_.Init();
  EXPECT_EQ(fake_.initRequests, 0);
  engine::AppFocus& focus = engine::AppFocus::Of(stage_.world());
  focus.Report(false);
  focus.Report(true);
  // One activation comes from Init and one from the regained focus; losing focus adds none.
  EXPECT_EQ(fake_.calls, (Calls{"activate", "activate"}));
}

TEST_F(AppEventsMgrTest, AMissingApplicationIdIsLoggedAndInitGoesOn) {
  for (const char* id : {"", "0", "100200300"}) {
    // Cleared on each round, or the errors logged for "" and "0" would still be found when the
    // valid id is tried.
    stage_.log().Clear();
    fake_.applicationId = id;
    int before = fake_.initRequests;
    mgr_.Init();
    // The fake never finishes here, so the service stays uninitialised and each Init adds one
    // request.
    EXPECT_EQ(fake_.initRequests, before + 1) << "id '" << id << "'";
    bool missing = std::string(id).empty() || std::string(id) == "0";
    EXPECT_EQ(
        stage_.log().Has(LogLevel::Error, "AppEventsMgr: the app-events application id is empty"),
        missing)
        << "id '" << id << "'";
  }
}

TEST_F(AppEventsMgrTest, TheServiceCoveringTheGameStopsGameTime) {
  mgr_.Init();
  // A starting scale other than 1 makes the last check show that the manager sets 1 and does not
  // bring back 0.5.
  stage_.world().time().timeScale = 0.5f;
  fake_.ShowGame(false);
  EXPECT_EQ(stage_.world().time().timeScale, 0.0f);
  fake_.ShowGame(true);
  EXPECT_EQ(stage_.world().time().timeScale, 1.0f);
}

TEST_F(AppEventsMgrTest, CallerFaults) {
  mgr_.Log_Event("noTable", std::optional<EventParams>{});
  EXPECT_TRUE(
      stage_.log().Has(LogLevel::Error, "AppEventsMgr: Log_Event without an event table: noTable"));
  EXPECT_TRUE(mgr_.storedEvent.empty());
  // The second "p" throws while the table is still being built, which is why the queue below stays
  // empty.
  EXPECT_THROW(mgr_.ReportEvent("twice", "p", "1", "p", "2"), std::invalid_argument);
  EXPECT_TRUE(mgr_.storedComplexEvent.empty());
}

TEST_F(AppEventsMgrTest, AnAnswerAfterTheManagerIsGoneIsIgnored) {
  mgr_.Init();
  stage_.world().Destroy(&mgr_.object());
  stage_.Tick();
  // The request from Init is still open when the manager goes, so both answers reach callbacks
  // whose Ref reads null: no activation, and the time scale stays at 1.
  fake_.FinishInit(true);
  fake_.ShowGame(false);
  EXPECT_TRUE(fake_.calls.empty());
  EXPECT_EQ(stage_.world().time().timeScale, 1.0f);
}

TEST_F(AppEventsMgrTest, PurchasesAreNeverQueued) {
  // Init was never called, so the service is not ready, yet the purchase arrives at once. 499 with
  // 2 decimal places reads as 4.99.
  mgr_.LogPurchase({499, 2}, "EUR");
  EXPECT_EQ(fake_.calls, (Calls{"purchase 4.99 EUR"}));
}

// The desktop service end to end: it is ready one frame after Init, and reports.jsonl shows the
// activation first, then what was logged before.
TEST(LocalAppEventsService, ReportsTheActivationThenTheQueuedEventsToTheReportFile) {
  // A stage of its own, without the fixture, so that no fake replaces the desktop service.
  engine::Stage stage;
  AppEventsMgr& mgr = *AppEventsMgr::Instance();
  mgr.Init();
  mgr.ReportEvent("boot");
  mgr.ReportEvent("level", "id", int64_t{2});
  stage.Tick();  // the frame of the request: not ready yet
  EXPECT_EQ(mgr.storedEvent.size(), 1u);
  stage.Tick();
  EXPECT_TRUE(mgr.storedEvent.empty());
  // -5 with 2 decimal places checks the sign and the zero padding: the file must say "-0.05".
  mgr.LogPurchase({-5, 2}, "USD");

  std::ifstream in(stage.dataDir() + "/reports.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // One activation, two events and one purchase.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["report"], "activation");
  EXPECT_EQ(lines[0]["service"], "app-events");
  EXPECT_EQ(lines[1]["name"], "boot");
  // An event without a table has no "params" key at all, not an empty one.
  EXPECT_FALSE(lines[1].contains("params"));
  EXPECT_EQ(lines[2]["params"], nlohmann::json({{"id", 2}}));
  EXPECT_EQ(lines[3]["report"], "purchase");
  EXPECT_EQ(lines[3]["amount"], "-0.05");
  EXPECT_EQ(stage.log().Count(LogLevel::Error), 0u);  // the shipped settings name an id
}

}  // namespace
}  // namespace game
