#pragma once
// SqlitePrefs: the preference store in one SQLite database file, table `prefs(key, value)`. The
// value column has no declared type, so each value keeps its own kind (integer, real, text) and a
// read asks for the kind it wants. Every setter is its own transaction, committed in WAL mode with
// synchronous=FULL: the write-ahead log is synced to disk before the setter returns, so neither a
// killed process nor a power cut loses a value already set.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefs : public Prefs {
 public:
  // Opens or creates the database at `path`. A file that cannot be opened as a sound database is
  // moved aside under a dated name (logged as an error) and replaced by a fresh one. Returns null,
  // with the reason in `error` and nothing logged, when no usable database can be had there: the
  // caller chooses what to do instead.
  static std::unique_ptr<SqlitePrefs> Open(const std::string& path, std::string* error);
  // Moves the database and its side files to `path` + "." + reason + "-YYYYMMDD-HHMMSS" (a
  // counter is added when that name is taken). Returns the new name of the database file, or the
  // empty text when there was none or it could not be moved (`error` then says why).
  static std::string MoveAside(const std::string& path, std::string_view reason,
                               std::string* error = nullptr);

  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  int GetInt(std::string_view key, int defaultValue) override;
  float GetFloat(std::string_view key, float defaultValue) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  const std::string& path() const { return path_; }

 private:
  SqlitePrefs(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

  // One attempt at opening `path`. On failure `unusable` tells whether the file itself is at
  // fault (not a database, damaged, not a file), so that moving it aside can help.
  static std::unique_ptr<SqlitePrefs> TryOpen(const std::string& path, bool* unusable,
                                              std::string* error);
  // Sets the journal, checks the file and prepares the statements; returns the SQLite result.
  int Prepare(std::string* error);
  // Steps the read statement for `key` and the SQLite type `kind`; true when it stands on a
  // row. The caller resets it.
  bool Find(std::string_view key, std::string_view kind);
  // Runs a write statement to its end and resets it; logs a failure.
  void Write(sqlite3_stmt* statement, std::string_view key);

  sqlite3* db_;
  std::string path_;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
