// The small value types of the service layer: exact amounts, settings and the report file.

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "engine/testing/stage.h"
#include "game/sdk/decimal_amount.h"
#include "game/sdk/report_file.h"
#include "game/sdk/sdk_settings.h"

namespace game {
namespace {

// The digits of {-5, 2} are padded to 005 before the point goes in, giving -0.05. The INT64_MIN
// case covers a magnitude that does not fit int64.
TEST(DecimalAmount, TextIsExact) {
  const std::vector<std::pair<DecimalAmount, std::string>> cases = {
      {{499, 2}, "4.99"},
      {{-5, 2}, "-0.05"},
      {{12, 0}, "12"},
      {{7, 3}, "0.007"},
      {{100, 2}, "1.00"},
      {{0, 1}, "0.0"},
      {{INT64_MIN, 0}, "-9223372036854775808"},
  };
  for (auto& [amount, text] : cases) EXPECT_EQ(amount.Text(), text);
}

TEST(SdkSettings, MissingOrMistypedValuesReadAsEmpty) {
  SdkSettings full = SdkSettings::Parse(
      R"({"attribution": {"appToken": "tok"}, "appEvents": {"applicationId": "42"}})");
  EXPECT_EQ(full.attributionAppToken, "tok");
  EXPECT_EQ(full.appEventsApplicationId, "42");
  // In turn: no sections, text that fails to parse, a section that is not an object, then a number
  // and an array where a text and an object belong.
  for (const char* json : {"{}", "not json", R"({"attribution": "tok"})",
                           R"({"attribution": {"appToken": 7}, "appEvents": []})"}) {
    SdkSettings s = SdkSettings::Parse(json);
    EXPECT_EQ(s.attributionAppToken, "") << json;
    EXPECT_EQ(s.appEventsApplicationId, "") << json;
  }
}

TEST(ReportFile, KeepsFieldOrderAndSurvivesBadText) {
  engine::Stage stage;
  ReportFile file(stage.dataDir() + "/reports.jsonl");
  // The byte ff never occurs in UTF-8, so the writer puts U+FFFD in its place, whose UTF-8 bytes
  // are EF BF BD.
  file.Append("app-events", "event", {{"name", "bad \xff text"}, {"b", 1}, {"a", 2}});
  std::string line;
  std::getline(std::ifstream(file.path()), line);
  // ordered_json keeps the file's key order; plain json would sort the keys and hide a wrong
  // order.
  auto json = nlohmann::ordered_json::parse(line);
  std::vector<std::string> keys;
  for (auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"service", "report", "time", "name", "b", "a"}));
  EXPECT_EQ(json["name"], "bad \xEF\xBF\xBD text");
}

TEST(ReportFile, AFileThatCannotBeWrittenCostsOneWarning) {
  engine::Stage stage;
  // Opening for append creates a file but not its folder, so the first write fails; the second
  // call returns early, leaving one warning.
  ReportFile file(stage.dataDir() + "/missing-folder/reports.jsonl");
  file.Append("app-events", "activation", {});
  file.Append("app-events", "activation", {});
  EXPECT_EQ(stage.log().Count(engine::LogLevel::Warning), 1u);
  EXPECT_EQ(stage.log().Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace game
