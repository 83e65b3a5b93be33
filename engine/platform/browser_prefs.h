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
// Storage that is blocked (private mode, turned off by the user) makes Open fail; storage that
// fills up during the run turns this store into an in-memory copy of what it held, with one
// error line, and the run goes on with it (lost when the page closes).

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/memory_prefs.h"
#include "engine/platform/prefs.h"
#include "engine/platform/stored_value.h"

namespace engine {

class BrowserPrefs : public Prefs {
 public:
  static constexpr const char* kPrefix = "shieldrush/";
  static constexpr const char* kBatchItem = "shieldrush.batch";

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

 private:
  BrowserPrefs() = default;
  static std::string Encode(const PrefsBatch::Value& value);
  std::optional<std::string> Read(std::string_view key);
  std::optional<StoredValue::Raw> ReadRaw(std::string_view key);
  // Stores one encoded value; on a full storage falls back to memory and stores it there.
  bool Store(std::string_view key, const PrefsBatch::Value& value);
  bool StoreItem(const std::string& item, const std::string& stored, std::string* why);
  void CompletePendingBatch();
  void FallBack(const std::string& why);

  std::unique_ptr<MemoryPrefs> fallback_;
  StoredValue::Warned warned_;
};

}  // namespace engine
