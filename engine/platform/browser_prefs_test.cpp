// The browser's store as the page keeps it, and what happens when the storage fills up or
// is blocked. Runs under Node with the small localStorage of web_test_storage.js.

#include "engine/platform/browser_prefs.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/platform/prefs_folder.h"

namespace engine {
namespace {

std::string Item(const char* key) {
  // clang-format off
  char* text = reinterpret_cast<char*>(EM_ASM_INT(
      {
        const v = localStorage.getItem(UTF8ToString($0));
        return v === null ? 0 : allocateUTF8(v);
      },
      key));
  // clang-format on
  std::string value = text ? text : "<none>";
  std::free(text);
  return value;
}

// clang-format off
void SetQuota(int characters) { EM_ASM({ localStorage.quota = $0; }, characters); }
// clang-format on

class BrowserStore : public testing::Test {
 protected:
  void SetUp() override {
    // clang-format off
    EM_ASM({ localStorage.clear(); localStorage.quota = 0; });
    // clang-format on
    std::string error;
    prefs_ = BrowserPrefs::Open(&error);
    ASSERT_TRUE(prefs_) << error;
  }
  void TearDown() override { SetQuota(0); }
  std::unique_ptr<BrowserPrefs> prefs_;
};

// The page's storage holds each value under its key, with its kind, as the game's saves are.
TEST_F(BrowserStore, EachValueIsOneItemWithItsKind) {
  prefs_->SetInt("Gold", 250);
  prefs_->SetFloat("Volume", 0.5f);
  prefs_->SetString("LastSignedTime", "2026-12-23");
  EXPECT_EQ(Item("shieldrush/Gold"), "i:250");
  EXPECT_EQ(Item("shieldrush/Volume"), "f:0.5");
  EXPECT_EQ(Item("shieldrush/LastSignedTime"), "s:2026-12-23");
  prefs_->DeleteKey("Gold");
  EXPECT_EQ(Item("shieldrush/Gold"), "<none>");
}

// Another page's items are not the game's; a damaged value reads as the default, a number edited
// in by hand without its kind as that number, each with one warning.
TEST_F(BrowserStore, ForeignItemsDamagedValuesAndHandEdits) {
  // clang-format off
  EM_ASM({
    localStorage.setItem("Gold", "i:5");
    localStorage.setItem("shieldrush/Grade", "i:12abc");
    localStorage.setItem("shieldrush/Best", "99");
    localStorage.setItem("shieldrush/Big", "i:99999999999");
  });
  // clang-format on
  LogCapture log;
  EXPECT_EQ(prefs_->GetInt("Gold", -1), -1);
  EXPECT_EQ(prefs_->GetInt("Grade", -1), -1);
  EXPECT_EQ(prefs_->GetInt("Best", -1), 99);
  EXPECT_EQ(prefs_->GetInt("Big", -1), -1);
  EXPECT_EQ(prefs_->GetInt("Big", -1), -1);
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 3u);
  EXPECT_TRUE(prefs_->DeleteAll());
  EXPECT_EQ(Item("Gold"), "i:5");  // DeleteAll leaves the page's other items alone
}

// A batch is stored whole; one that a closed page left half written is completed at Open.
TEST_F(BrowserStore, ABatchIsStoredWholeEvenAfterAClosedPage) {
  PrefsBatch batch;
  batch.SetInt("Gold", 877).SetString("LastSignedTime", "2026-12-23").SetFloat("Volume", 0.25f);
  EXPECT_TRUE(prefs_->Commit(batch));
  EXPECT_EQ(Item("shieldrush/Gold"), "i:877");
  EXPECT_EQ(Item("shieldrush.batch"), "<none>");

  // The page closed after the batch item and the first of its values were written.
  // clang-format off
  EM_ASM({
    localStorage.setItem("shieldrush.batch", "4:Gold5:i:9004:Days3:i:7");
    localStorage.setItem("shieldrush/Gold", "i:900");
  });
  // clang-format on
  std::string error;
  auto reopened = BrowserPrefs::Open(&error);
  ASSERT_TRUE(reopened) << error;
  EXPECT_EQ(reopened->GetInt("Gold", 0), 900);
  EXPECT_EQ(reopened->GetInt("Days", 0), 7);
  EXPECT_EQ(Item("shieldrush.batch"), "<none>");
}

// A full storage costs one error line; the run keeps every value it had, and the new one.
TEST_F(BrowserStore, AFullStorageFallsBackToMemoryKeepingTheValues) {
  prefs_->SetInt("Gold", 250);
  prefs_->SetString("Name", "hero");
  SetQuota(60);
  LogCapture log;
  EXPECT_TRUE(prefs_->SetString("Long", std::string(200, 'x')));
  EXPECT_TRUE(prefs_->SetInt("Grade", 3));
  PrefsBatch batch;
  batch.SetInt("Exp", 40).SetInt("Gold", 260);
  EXPECT_TRUE(prefs_->Commit(batch));
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  EXPECT_NE(log.Texts(LogLevel::Error)[0].find("in memory only"), std::string::npos);
  EXPECT_TRUE(prefs_->inMemory());
  EXPECT_EQ(prefs_->GetInt("Gold", 0), 260);
  EXPECT_EQ(prefs_->GetInt("Exp", 0), 40);
  EXPECT_EQ(prefs_->GetString("Name", ""), "hero");
  EXPECT_EQ(prefs_->GetString("Long", ""), std::string(200, 'x'));
  EXPECT_EQ(prefs_->GetInt("Grade", 0), 3);
}

// Room again: the next write (or the retry's timer) stores what the run kept in memory, as one
// batch, and the store is back on the storage.
TEST_F(BrowserStore, WithRoomAgainTheValuesKeptInMemoryAreStored) {
  prefs_->SetInt("Gold", 250);
  SetQuota(10);  // less than the storage holds already
  LogCapture log;
  EXPECT_TRUE(prefs_->SetInt("Gold", 300));
  EXPECT_TRUE(prefs_->SetString("Name", "hero"));
  EXPECT_FALSE(prefs_->StoreAgain());
  EXPECT_EQ(Item("shieldrush/Gold"), "i:250");
  SetQuota(0);
  EXPECT_TRUE(prefs_->StoreAgain());
  EXPECT_FALSE(prefs_->inMemory());
  EXPECT_EQ(Item("shieldrush/Gold"), "i:300");
  EXPECT_EQ(Item("shieldrush/Name"), "s:hero");
  EXPECT_EQ(Item("shieldrush.batch"), "<none>");
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  EXPECT_TRUE(prefs_->SetInt("Gold", 310));  // straight to the storage again
  EXPECT_EQ(Item("shieldrush/Gold"), "i:310");
}

// A storage full at the start still shows the save, and a batch a closed page left half stored
// is kept with it; both reach the storage once it has room.
TEST(BrowserStorage, AStorageFullAtTheStartShowsTheSaveAndStoresLater) {
  // clang-format off
  EM_ASM({
    localStorage.clear();
    localStorage.setItem("shieldrush/Gold", "i:1650");
    localStorage.setItem("shieldrush/SignInDay", "i:1");
    localStorage.setItem("shieldrush.batch", "4:Gold6:i:17009:SignInDay3:i:2");
    localStorage.quota = 1;
  });
  // clang-format on
  LogCapture log;
  std::string error;
  auto prefs = BrowserPrefs::Open(&error);
  ASSERT_TRUE(prefs) << error;
  EXPECT_TRUE(prefs->inMemory());
  EXPECT_EQ(prefs->GetInt("Gold", 0), 1700);
  EXPECT_EQ(prefs->GetInt("SignInDay", 0), 2);
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  EXPECT_NE(log.Texts(LogLevel::Error)[0].find("showing the saves as they are"), std::string::npos);
  EXPECT_TRUE(prefs->SetInt("Grade", 4));
  EXPECT_EQ(Item("shieldrush/Gold"), "i:1650");
  SetQuota(0);
  EXPECT_TRUE(prefs->StoreAgain());
  EXPECT_EQ(Item("shieldrush/Gold"), "i:1700");
  EXPECT_EQ(Item("shieldrush/SignInDay"), "i:2");
  EXPECT_EQ(Item("shieldrush/Grade"), "i:4");
  EXPECT_EQ(Item("shieldrush.batch"), "<none>");
}

// Handed over to another page: nothing is written from then on, and every write says so.
TEST_F(BrowserStore, AStoreThatStoppedWritingGrantsNothing) {
  prefs_->SetInt("Gold", 250);
  prefs_->StopWriting();
  PrefsBatch batch;
  batch.SetInt("Gold", 400);
  EXPECT_FALSE(prefs_->SetInt("Gold", 300));
  EXPECT_FALSE(prefs_->Commit(batch));
  EXPECT_FALSE(prefs_->DeleteKey("Gold"));
  EXPECT_EQ(Item("shieldrush/Gold"), "i:250");
  EXPECT_EQ(prefs_->GetInt("Gold", 0), 250);
}

// Two saves set aside within one second keep names of their own: neither is written over.
TEST_F(BrowserStore, TwoResetsInOneSecondSetTwoSavesAside) {
  ASSERT_TRUE(prefs_->SetInt("Gold", 1650));
  std::string first = PrefsFolder::Reset("/home/web_user/data");
  ASSERT_TRUE(prefs_->SetInt("GameTimes", 1));
  std::string second = PrefsFolder::Reset("/home/web_user/data");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(Item((first + "Gold").c_str()), "i:1650");
  EXPECT_EQ(Item((first + "GameTimes").c_str()), "<none>");
  EXPECT_EQ(Item((second + "GameTimes").c_str()), "i:1");
}

// Blocked storage: the folder's store is in memory, with one error line.
// The page's script inside confuses the formatter.
// clang-format off
TEST(BrowserStorage, BlockedStorageGivesAnInMemoryStore) {
  EM_ASM({
    globalThis.savedStorage = globalThis.localStorage;
    Object.defineProperty(globalThis, "localStorage", {
      configurable: true,
      get() { throw new Error("SecurityError: storage is disabled"); }
    });
  });
  LogCapture log;
  auto prefs = PrefsFolder::Open("/home/web_user/data");
  EM_ASM({
    Object.defineProperty(globalThis, "localStorage",
                          {configurable: true, writable: true, value: globalThis.savedStorage});
  });
  ASSERT_TRUE(prefs);
  EXPECT_EQ(dynamic_cast<BrowserPrefs*>(prefs.get()), nullptr);
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  EXPECT_NE(log.Texts(LogLevel::Error)[0].find("storage is disabled"), std::string::npos);
  prefs->SetInt("Gold", 1);
  EXPECT_EQ(prefs->GetInt("Gold", 0), 1);
}

// clang-format on
}  // namespace
}  // namespace engine
