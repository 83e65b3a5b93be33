#pragma once
// BrowserPrefs: the preference store of the web build, in the page's localStorage. Each value is
// one item under "shieldrush/" and its key, its kind first ("i:250", "f:0.5", "s:text"), so the
// keys and kinds are those of prefs.sqlite; localStorage is synchronous, so a value is stored
// before its setter returns. Keys and texts are kept byte for byte (one character per byte). An
// item edited by hand without its kind reads as StoredValue reads another kind: a number written
// as text reads as that number, with one warning.
//
// Commit writes the batch first as one item ("shieldrush.batch"), then its values, then removes
// it: a page closed in between finds the batch at the next Open and completes it, so all of a
// batch is stored or none.
//
// Storage that is blocked (private mode, turned off by the user) makes Open fail. Storage that
// can be read but not written (full at the start, or filling up during the run) turns this store
// into an in-memory copy of what it held, with one error line and one line on the page: the
// saves are shown as they are, and the run's changes are kept in memory and stored, all of them
// as one batch, as soon as the storage takes them again (tried at each write and every few
// seconds); then the line on the page goes.
//
// StopWriting hands the save over to another page of the same browser: from then on every write
// fails (nothing is granted) and nothing is tried again.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/memory_prefs.h"
#include "engine/platform/prefs.h"
#include "engine/platform/stored_value.h"

namespace engine {

class BrowserPrefs : public Prefs {
 public:
  static constexpr const char* kPrefix = "shieldrush/";
  static constexpr const char* kBatchItem = "shieldrush.batch";

  // One line on the page about `kind` ("save", ...); an empty text takes it away. Nothing
  // outside a page (the tests under Node).
  static void PageNotice(const std::string& kind, const std::string& text);

  // nullptr, with the reason in `error`, when the page may not use its storage.
  static std::unique_ptr<BrowserPrefs> Open(std::string* error);

  int GetInt(std::string_view key, int defaultValue) override;
  float GetFloat(std::string_view key, float defaultValue) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) override;
  bool SetInt(std::string_view key, int value) override;
  bool SetFloat(std::string_view key, float value) override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool Commit(const PrefsBatch& batch) override;
  bool HasKey(std::string_view key) override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;

  // Whether a failed write moved this store into memory.
  bool inMemory() const { return fallback_ != nullptr; }
  // Writes the values kept in memory to the storage as one batch; true once they are there
  // (and the store is back on the storage), false while the storage still refuses them.
  bool StoreAgain();
  void StopWriting();
  bool writing() const { return !stopped_; }

  // How often a store in memory tries the storage again, besides at each write.
  static constexpr double kRetryMs = 3000;

  ~BrowserPrefs() override;
  BrowserPrefs(const BrowserPrefs&) = delete;
  BrowserPrefs& operator=(const BrowserPrefs&) = delete;

 private:
  BrowserPrefs() = default;
  static std::string Encode(const PrefsBatch::Value& value);
  static StoredValue::Raw Decode(const std::string& stored);
  std::optional<std::string> Read(std::string_view key);
  std::optional<StoredValue::Raw> ReadRaw(std::string_view key);
  // Stores one encoded value; on a full storage falls back to memory and stores it there.
  bool Store(std::string_view key, const PrefsBatch::Value& value);
  bool StoreItem(const std::string& item, const std::string& stored, std::string* why);
  // Stores (key, encoded value) pairs as one batch; false, with the reason, when the storage
  // refused any part (the batch item then stays for the next Open to complete).
  bool StoreBatch(const std::vector<std::pair<std::string, std::string>>& values, std::string* why);
  void CompletePendingBatch();
  void FallBack(const std::string& why, bool atStart);
  // In memory: the value goes to the copy and waits for the storage.
  void KeepForLater(std::string_view key, const PrefsBatch::Value& value);

  std::unique_ptr<MemoryPrefs> fallback_;
  // Written while in memory and not yet in the storage: key, and its encoded value.
  std::map<std::string, std::string, std::less<>> unsaved_;
  std::set<std::string, std::less<>> unsavedDeletes_;
  long retryTimer_ = 0;
  bool stopped_ = false;
  StoredValue::Warned warned_;
};

}  // namespace engine
