#pragma once
// MemoryPrefs: the preference store in memory, gone when the process ends. Serves tests and a
// data folder that cannot be written (then seeded with the saves that could still be read).

#include <map>
#include <string>
#include <variant>

#include "engine/platform/prefs.h"
#include "engine/platform/stored_value.h"
#include "engine/platform/write_failure_log.h"

namespace engine {

class MemoryPrefs : public Prefs {
 public:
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

  // Puts a value as another store held it, of whatever kind (a snapshot of a database).
  void Put(std::string_view key, StoredValue::Raw value);

  // False makes every write fail as on a full disk (one error per burst), for tests of what a
  // failed write leaves behind.
  bool writable = true;

 private:
  const StoredValue::Raw* Find(std::string_view key) const;
  bool Set(std::string_view key, StoredValue::Raw value);
  bool Writable(std::string_view key);
  static StoredValue::Raw RawOf(const PrefsBatch::Value& value);

  std::map<std::string, StoredValue::Raw, std::less<>> values_;
  WriteFailureLog failures_;
  StoredValue::Warned warned_;
};

}  // namespace engine
