#pragma once
// MemoryPrefs: the preference store in memory, gone when the process ends. Serves tests and a
// data folder that cannot be written.

#include <map>
#include <string>
#include <variant>

#include "engine/platform/prefs.h"

namespace engine {

class MemoryPrefs : public Prefs {
 public:
  int GetInt(std::string_view key, int defaultValue) override;
  float GetFloat(std::string_view key, float defaultValue) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

 private:
  using Value = std::variant<int, float, std::string>;
  template <typename T>
  const T* Find(std::string_view key) const;

  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
