#pragma once
// SqlitePrefs: the preference store in one SQLite database file, table `prefs(key, value)`. The
// value column has no declared type, so each value keeps its own kind (integer, real, text) and a
// read asks for the kind it wants. Every setter, and every Commit, is one transaction, committed in
// WAL mode with synchronous=FULL: the write-ahead log is synced to disk before the call returns,
// so neither a killed process nor a power cut loses a value already set.
//
// A value of another kind than the one asked for (put there by hand with the sqlite3 shell: the
// text '5000' or the real 5000.0 for an integer, an integer beyond 32 bits) is read as
// StoredValue says: one warning per key, the number when it is one, else the default.
//
// A save locked by another program makes a write wait a few milliseconds at most, never a frozen
// frame; the write then fails like any other.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/memory_prefs.h"
#include "engine/platform/prefs.h"
#include "engine/platform/stored_value.h"
#include "engine/platform/write_failure_log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefs : public Prefs {
 public:
  // Opens or creates the database at `path`. A file that SQLite, having opened and read it, proves
  // damaged (or whose first bytes plainly are not a database) is moved aside under a dated name
  // (logged as an error) and replaced by a fresh one. Returns null, with the reason in `error` and
  // nothing logged, when no usable database can be had there (a file or side file that cannot be
  // opened, too many open files, a `prefs` table of another shape...): the file is left as it is
  // and the caller chooses what to do instead.
  static std::unique_ptr<SqlitePrefs> Open(const std::string& path, std::string* error);
  // Moves the database and its side files to `path` + "." + reason + "-YYYYMMDD-HHMMSS" (a
  // counter is added when that name is taken). Returns the new name of the database file, or the
  // empty text when there was none or it could not be moved (`error` then says why).
  static std::string MoveAside(const std::string& path, std::string_view reason,
                               std::string* error = nullptr);
  // Copies every value of the database at `path` into `into` without writing to the file or its
  // folder. False, with the reason in `error`, when it cannot be read.
  static bool ReadSnapshot(const std::string& path, MemoryPrefs& into, std::string* error);

  // The blocks SQLite has taken from the C library so far in this process. SQLite's memory
  // comes from a heap that keeps what SQLite gives back, so that a store's reads and writes,
  // made once, make no heap call again; nullopt where SQLite keeps its own allocator (under
  // the address sanitizer, or when SQLite was running before the first store opened).
  static std::optional<uint64_t> HeapCalls();

  // How long a write waits for a lock another program holds on the save.
  static constexpr int kBusyTimeoutMs = 5;

  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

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

  const std::string& path() const { return path_; }

 private:
  SqlitePrefs(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

  // One attempt at opening `path`. On failure `unusable` tells whether SQLite proved the file
  // itself damaged, so that moving it aside can help.
  static std::unique_ptr<SqlitePrefs> TryOpen(const std::string& path, bool* unusable,
                                              std::string* error);
  static bool ReadSnapshotOnce(const std::string& path, MemoryPrefs& into, std::string* error);
  // Sets the journal, checks the file and prepares the statements; returns the SQLite result.
  int Prepare(std::string* error);
  // Steps the read statement for `key`; true when it stands on a row. The caller resets it.
  bool Find(std::string_view key);
  // Runs a write statement to its end and resets it; true when it succeeded.
  bool Step(sqlite3_stmt* statement);
  // Binds `value` as the value of the set statement.
  void BindValue(const PrefsBatch::Value& value);
  bool Failed(std::string_view key);

  WriteFailureLog failures_;
  StoredValue::Warned warned_;
  sqlite3* db_;
  std::string path_;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
