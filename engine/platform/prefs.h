#pragma once
// Prefs: the preference store, a persistent map from text keys to one value each of one of three
// kinds (32-bit integer, 32-bit float, text). A read of a missing key, or of a key that holds
// another kind, yields the caller's default. Writes are durable before they return.
//
// Writes can fail (a full disk, a save locked by another program): every setter answers whether
// the value was stored, and a caller grants nothing on false. A store logs one error when its
// writes start failing and stays quiet until one succeeds again, so a burst of failed writes is
// one line. Commit(PrefsBatch) stores several values as one: after a kill at any moment either
// all of them are in the store or none is.
//
// Backends: SqlitePrefs (a database file in the data folder) and MemoryPrefs (tests, and a data
// folder that cannot be written). PrefsFolder picks one for a World; Prefs::Of reaches it.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class World;

// Values to be stored together by Prefs::Commit, in the order they were set; a key set twice
// keeps its last value. A batch takes its room from the ones given back on the same thread
// before it (keys and texts keep their capacity), so that the writes of a level's end or a
// restart, once made, make no heap call when they are made again.
class PrefsBatch {
 public:
  using Value = std::variant<int, float, std::string>;
  struct Write {
    std::string key;
    Value value;
  };

  PrefsBatch();
  ~PrefsBatch();
  PrefsBatch(const PrefsBatch& other);
  PrefsBatch& operator=(const PrefsBatch& other);

  PrefsBatch& SetInt(std::string_view key, int value);
  PrefsBatch& SetFloat(std::string_view key, float value);
  PrefsBatch& SetString(std::string_view key, std::string_view value);
  std::span<const Write> writes() const;
  bool empty() const { return used_ == 0; }

 private:
  struct Room;
  // Rooms given back by the batches of this thread, for the next ones.
  static std::vector<std::unique_ptr<Room>>& SpareRooms();
  // The write of `key`: the one already in the batch, or a new one at the end.
  Write& Slot(std::string_view key);
  std::unique_ptr<Room> room_;
  size_t used_ = 0;
};

class Prefs {
 public:
  virtual ~Prefs() = default;

  virtual int GetInt(std::string_view key, int defaultValue) = 0;
  virtual float GetFloat(std::string_view key, float defaultValue) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
  // Each answers true once the value is stored, false (and the store keeps its old value) when
  // it could not be.
  virtual bool SetInt(std::string_view key, int value) = 0;
  virtual bool SetFloat(std::string_view key, float value) = 0;
  virtual bool SetString(std::string_view key, std::string_view value) = 0;
  // Stores every value of the batch in one transaction: true when all are stored, false when
  // none is. An empty batch is true.
  virtual bool Commit(const PrefsBatch& batch) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual bool DeleteKey(std::string_view key) = 0;
  virtual bool DeleteAll() = 0;

  // The World's store. A World that was given none gets an in-memory one on first use.
  static Prefs& Of(World& world);
  // Makes `store` the World's store, replacing any earlier one.
  static Prefs& Use(World& world, std::unique_ptr<Prefs> store);
};

}  // namespace engine
