#pragma once
// Prefs: the preference store, a persistent map from text keys to one value each of one of three
// kinds (32-bit integer, 32-bit float, text). A read of a missing key, or of a key that holds
// another kind, yields the caller's default. Writes are durable before they return.
//
// Backends: SqlitePrefs (a database file in the data folder) and MemoryPrefs (tests, and a data
// folder that cannot be written). PrefsFolder picks one for a World; Prefs::Of reaches it.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class World;

class Prefs {
 public:
  virtual ~Prefs() = default;

  virtual int GetInt(std::string_view key, int defaultValue) = 0;
  virtual float GetFloat(std::string_view key, float defaultValue) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // The World's store. A World that was given none gets an in-memory one on first use.
  static Prefs& Of(World& world);
  // Makes `store` the World's store, replacing any earlier one.
  static Prefs& Use(World& world, std::unique_ptr<Prefs> store);
};

}  // namespace engine
