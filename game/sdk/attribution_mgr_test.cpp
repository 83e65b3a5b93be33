/*
 * Runs AttributionMgr::Init inside a Stage, twice against a recording fake to see the config and
 * the call order, and once against the desktop service to see what reaches the report file and the
 * log. AndroidKey is static and outlives a Stage, so each test calls Init to set it afresh.
 */
#include "game/sdk/attribution_mgr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/testing/stage.h"
#include "game/sdk/attribution_host.h"
#include "game/sdk/fake_attribution_service.h"
#include "game/sdk/local_attribution_service.h"
#include "game/sdk/sdk_services.h"

namespace game {
namespace {

using engine::LogLevel;
// The settings a Stage starts with must hold this token; its 12 characters are the length the
// report test expects.
constexpr const char* kShippedToken = "p3wmzq8rt2hn";

TEST(AttributionMgr, StartsOnceInProductionWithTheTokenFromTheSettings) {
  engine::Stage stage;
  // The fake goes in before Init, because Init starts whichever service is installed at that
  // moment.
  auto& fake = SdkServices::Of(stage.world()).Use(std::make_unique<FakeAttributionService>());
  AttributionMgr::Instance()->Init();
  EXPECT_EQ(AttributionMgr::AndroidKey, kShippedToken);
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"host Attribution", "start"}));
  const AttributionConfig& config = fake.starts.at(0);
  EXPECT_EQ(config.appToken, kShippedToken);
  EXPECT_EQ(config.environment, AttributionEnvironment::Production);
  EXPECT_TRUE(config.allowSuppressLogLevel);
  EXPECT_EQ(config.logLevel, AttributionLogLevel::Info);
  EXPECT_TRUE(config.sendInBackground);
  EXPECT_NE(stage.world().FindObject("Attribution"), nullptr);
  EXPECT_EQ(stage.log().Count(LogLevel::Error), 0u);
}

TEST(AttributionMgr, AnEmptyTokenIsLoggedAfterTheStartIsAttempted) {
  engine::Stage stage;
  // The attribution section is there but has no appToken, which reads as an empty text.
  stage.world().settings().LoadText(R"({"services": {"attribution": {}}})");
  auto& fake = SdkServices::Of(stage.world()).Use(std::make_unique<FakeAttributionService>());
  AttributionMgr::Instance()->Init();
  ASSERT_EQ(fake.starts.size(), 1u);
  EXPECT_EQ(fake.starts[0].appToken, "");
  EXPECT_TRUE(
      stage.log().Has(LogLevel::Error, "AttributionMgr: the attribution app token is empty"));
}

// The desktop service: the start is reported, the token is not, neither there nor in the log;
// its host object outlives a scene load.
TEST(LocalAttributionService, ReportsTheStartWithoutTheTokenInTheClear) {
  engine::Stage stage;
  AttributionMgr::Instance()->Init();
  // The load and the tick come before the lookup, so a host found afterwards is one that was kept.
  stage.world().ReplaceScenes("Next");
  stage.Tick();
  engine::SceneObject* host = stage.world().FindObject("Attribution");
  ASSERT_NE(host, nullptr);
  EXPECT_NE(host->Get<AttributionHost>(), nullptr);

  std::stringstream reports;
  reports << std::ifstream(stage.dataDir() + "/reports.jsonl").rdbuf();
  // The parse accepts a single JSON value and would throw on a second line, so this also shows
  // that exactly one report was written.
  auto line = nlohmann::json::parse(reports.str());
  EXPECT_EQ(line["service"], "attribution");
  EXPECT_EQ(line["report"], "start");
  EXPECT_EQ(line["environment"], "production");
  EXPECT_EQ(line["appTokenLength"], 12);
  EXPECT_EQ(line["appTokenFingerprint"], LocalAttributionService::Fingerprint(kShippedToken));
  EXPECT_EQ(reports.str().find(kShippedToken), std::string::npos);
  for (auto& logged : stage.log().lines())
    EXPECT_EQ(logged.text.find(kShippedToken), std::string::npos) << logged.text;
}

}  // namespace
}  // namespace game
