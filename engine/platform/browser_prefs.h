#pragma once
// BrowserPrefs: the preference store of the web build, in the page's localStorage. Each value is
// one item under "shieldrush/" and its key, its kind first ("i:250", "f:0.5", "s:text"), so the
// keys and kinds are those of prefs.sqlite; localStorage is synchronous, so a value is stored
// before its setter returns. Keys and texts are kept byte for byte (one character per byte).
//
// Storage that is blocked (private mode, disabled by the user) makes Open fail; storage that
// fills up during the run turns this store into an in-memory copy of what it held, with one
// error line, and the run goes on with it.

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/memory_prefs.h"
#include "engine/platform/prefs.h"

namespace engine {

class BrowserPrefs : public Prefs {
 public:
  static constexpr const char* kPrefix = "shieldrush/";

  // nullptr, with the reason in `error`, when the page may not use its storage.
  static std::unique_ptr<BrowserPrefs> Open(std::string* error);

  int GetInt(std::string_view key, int defaultValue) override;
  float GetFloat(std::string_view key, float defaultValue) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  // Whether a failed write moved this store into memory.
  bool inMemory() const { return fallback_ != nullptr; }

 private:
  BrowserPrefs() = default;
  std::optional<std::string> Read(std::string_view key);
  void Write(std::string_view key, const std::string& stored);
  void FallBack(const std::string& why);

  std::unique_ptr<MemoryPrefs> fallback_;
};

}  // namespace engine
