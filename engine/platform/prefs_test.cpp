// What every preference store promises, checked on both backends.

#include "engine/platform/prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/memory_prefs.h"
#ifdef SR_WEB
#include "engine/platform/browser_prefs.h"
#else
#include "engine/platform/sqlite_prefs.h"
#endif
#include "engine/testing/stage.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

struct Backend {
  const char* name;
  std::function<std::unique_ptr<Prefs>(const std::string& dir)> make;
};

class PrefsContract : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { prefs_ = GetParam().make(stage_.dataDir()); }
  Stage stage_;
  std::unique_ptr<Prefs> prefs_;
};

TEST_P(PrefsContract, MissingKeysYieldTheDefault) {
  EXPECT_EQ(prefs_->GetInt("Gold", 7), 7);
  EXPECT_EQ(prefs_->GetFloat("Speed", 1.5f), 1.5f);
  EXPECT_EQ(prefs_->GetString("LastSignedTime", "none"), "none");
  EXPECT_FALSE(prefs_->HasKey("Gold"));
}

TEST_P(PrefsContract, ValuesComeBackExactly) {
  const float tiny = std::numeric_limits<float>::denorm_min();
  const float big = std::numeric_limits<float>::max();
  const std::string withNul("a\0b", 3);
  prefs_->SetInt("min", INT_MIN);
  prefs_->SetInt("max", INT_MAX);
  prefs_->SetFloat("tiny", tiny);
  prefs_->SetFloat("big", -big);
  prefs_->SetFloat("third", 1.0f / 3.0f);
  prefs_->SetString("empty", "");
  prefs_->SetString("nul", withNul);
  prefs_->SetString("utf8", "签到 2026-12-23 00:00:00");
  EXPECT_EQ(prefs_->GetInt("min", 0), INT_MIN);
  EXPECT_EQ(prefs_->GetInt("max", 0), INT_MAX);
  EXPECT_EQ(prefs_->GetFloat("tiny", 0), tiny);
  EXPECT_EQ(prefs_->GetFloat("big", 0), -big);
  EXPECT_EQ(prefs_->GetFloat("third", 0), 1.0f / 3.0f);
  EXPECT_EQ(prefs_->GetString("empty", "x"), "");
  EXPECT_EQ(prefs_->GetString("nul", ""), withNul);
  EXPECT_EQ(prefs_->GetString("utf8", ""), "签到 2026-12-23 00:00:00");
}

// A key read as another kind than it holds: a number the asked kind holds exactly is read as
// that number, anything else as the default; either way one warning per key names the find.
TEST_P(PrefsContract, AKeyOfAnotherKindReadsAsItsNumberOrTheDefaultWithOneWarning) {
  prefs_->SetInt("int", 3);
  prefs_->SetFloat("whole", 2.0f);
  prefs_->SetFloat("half", 2.5f);
  prefs_->SetString("digits", "12");
  prefs_->SetString("words", "twelve");
  EXPECT_EQ(prefs_->GetFloat("int", 0.5f), 3.0f);
  EXPECT_EQ(prefs_->GetString("int", "d"), "d");
  EXPECT_EQ(prefs_->GetInt("whole", -1), 2);
  EXPECT_EQ(prefs_->GetFloat("whole", 0), 2.0f);
  EXPECT_EQ(prefs_->GetInt("half", -1), -1);
  EXPECT_EQ(prefs_->GetInt("digits", -1), 12);
  EXPECT_EQ(prefs_->GetString("digits", ""), "12");
  EXPECT_EQ(prefs_->GetInt("words", -1), -1);
  EXPECT_EQ(prefs_->GetInt("words", -1), -1);            // warned once already
  EXPECT_EQ(stage_.log().Count(LogLevel::Warning), 5u);  // one per key
  EXPECT_TRUE(stage_.log().Has(
      LogLevel::Warning,
      "Preferences: \"digits\" holds the text '12' where an integer belongs; read as 12"));
  EXPECT_TRUE(stage_.log().Has(LogLevel::Warning,
                               "Preferences: \"words\" holds the text 'twelve' where a 32-bit "
                               "integer belongs; read as the default"));
}

TEST_P(PrefsContract, ABatchStoresEveryValueAndTheLastOfAKeySetTwice) {
  PrefsBatch batch;
  batch.SetInt("Gold", 100).SetString("LastSignedTime", "2026-12-23 00:00:00").SetInt("Gold", 250);
  EXPECT_TRUE(prefs_->Commit(batch));
  EXPECT_TRUE(prefs_->Commit(PrefsBatch()));
  EXPECT_EQ(prefs_->GetInt("Gold", 0), 250);
  EXPECT_EQ(prefs_->GetString("LastSignedTime", ""), "2026-12-23 00:00:00");
}

// Batches reuse the room of the ones before them: a new batch holds only its own writes, and a
// copy holds the same writes as its original, apart from it.
TEST(PrefsBatch, ABatchHoldsOnlyItsOwnWritesWhateverRoomItReuses) {
  using Values = std::vector<std::pair<std::string, PrefsBatch::Value>>;
  auto writes = [](const PrefsBatch& b) {
    Values out;
    for (const PrefsBatch::Write& w : b.writes()) out.emplace_back(w.key, w.value);
    return out;
  };
  {
    PrefsBatch first;
    first.SetString("AVeryLongKeyThatNoShortStringHolds", "a text of some length, kept in room")
        .SetInt("Gold", 1)
        .SetFloat("Volume", 0.5f);
  }
  PrefsBatch second;
  EXPECT_TRUE(second.empty());
  second.SetInt("AVeryLongKeyThatNoShortStringHolds", 7).SetString("Gold", "g").SetInt("Gold", 2);
  EXPECT_EQ(writes(second), (Values{{"AVeryLongKeyThatNoShortStringHolds", 7}, {"Gold", 2}}));
  {
    PrefsBatch nested;  // alive beside `second`: a room of its own
    nested.SetInt("Grade", 3);
    EXPECT_EQ(writes(nested), (Values{{"Grade", 3}}));
    EXPECT_EQ(writes(second).size(), 2u);
  }
  PrefsBatch copy = second;
  second.SetInt("Gold", 5);
  EXPECT_EQ(writes(copy), (Values{{"AVeryLongKeyThatNoShortStringHolds", 7}, {"Gold", 2}}));
  copy = PrefsBatch();
  EXPECT_TRUE(copy.empty());
}

TEST_P(PrefsContract, DeleteOneAndDeleteAll) {
  prefs_->SetInt("a", 1);
  prefs_->SetInt("b", 0);  // a stored 0 is a key like any other
  EXPECT_TRUE(prefs_->HasKey("b"));
  prefs_->DeleteKey("a");
  prefs_->DeleteKey("never-set");
  EXPECT_FALSE(prefs_->HasKey("a"));
  EXPECT_EQ(prefs_->GetInt("b", 9), 0);
  prefs_->DeleteAll();
  EXPECT_FALSE(prefs_->HasKey("b"));
  prefs_->SetInt("a", 2);  // the store still works after DeleteAll
  EXPECT_EQ(prefs_->GetInt("a", 0), 2);
}

TEST_P(PrefsContract, KeysAreDataNeverSql) {
  const std::vector<std::string> keys = {
      "",   "'", "\"", "x' OR '1'='1",  "a'); DROP TABLE prefs; --",
      "?1", "%", "_",  "UnLockItemId0", "UnLockItemId00"};
  for (size_t i = 0; i < keys.size(); ++i) prefs_->SetInt(keys[i], static_cast<int>(i) + 100);
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(prefs_->GetInt(keys[i], -1), static_cast<int>(i) + 100) << "key " << keys[i];
  prefs_->DeleteKey("%");
  prefs_->DeleteKey("x' OR '1'='1");
  EXPECT_FALSE(prefs_->HasKey("%"));
  EXPECT_TRUE(prefs_->HasKey("_"));
  EXPECT_TRUE(prefs_->HasKey("'"));
}

INSTANTIATE_TEST_SUITE_P(
    Backends, PrefsContract,
    testing::Values(Backend{"Memory",
                            [](const std::string&) { return std::make_unique<MemoryPrefs>(); }},
#ifdef SR_WEB
                    Backend{"Browser",
                            [](const std::string&) -> std::unique_ptr<Prefs> {
                              std::string error;
                              auto prefs = BrowserPrefs::Open(&error);
                              EXPECT_TRUE(prefs) << error;
                              if (prefs) prefs->DeleteAll();
                              return prefs;
                            }}),
#else
                    Backend{"Sqlite",
                            [](const std::string& dir) -> std::unique_ptr<Prefs> {
                              std::string error;
                              auto prefs = SqlitePrefs::Open(dir + "/contract.sqlite", &error);
                              EXPECT_TRUE(prefs) << error;
                              return prefs;
                            }}),
#endif
    [](const testing::TestParamInfo<Backend>& info) { return info.param.name; });

// Usage: the engine gives every World a store; prefs.sqlite in its data folder.
TEST(Prefs, HelloEveryWorldHasAStoreInItsDataFolder) {
  Stage stage;
  Prefs& prefs = Prefs::Of(stage.world());
  prefs.SetInt("Gold", 250);
  EXPECT_EQ(&Prefs::Of(stage.world()), &prefs);
#ifdef SR_WEB
  EXPECT_NE(dynamic_cast<BrowserPrefs*>(&prefs), nullptr);
#else
  EXPECT_NE(dynamic_cast<SqlitePrefs*>(&prefs), nullptr);
  EXPECT_TRUE(fs::exists(stage.dataDir() + "/prefs.sqlite"));
#endif

  Prefs& memory = Prefs::Use(stage.world(), std::make_unique<MemoryPrefs>());
  EXPECT_EQ(&Prefs::Of(stage.world()), &memory);
  EXPECT_EQ(memory.GetInt("Gold", 0), 0);
}

}  // namespace
}  // namespace engine
