#include "engine/platform/sqlite_prefs.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <vector>

#include "engine/core/address_sanitizer.h"
#include "engine/core/log.h"
#include "engine/core/size_class_heap.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kGet = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kSet = "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)";
constexpr const char* kHas = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// Side files that belong to a database: its write-ahead log, the log's index and a rollback
// journal. They move with the database, or a fresh database would replay a stale log.
constexpr std::initializer_list<const char*> kSideSuffixes = {"-wal", "-shm", "-journal"};

// Failures in which SQLite, having opened and read the file, proves it damaged. Anything else
// (a file or side file we may not open, too many open files, busy, read-only, full or failing
// storage, a `prefs` table of another shape) is not the file's fault: moving a sound save aside
// for it would lose progress.
bool DamageProven(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return true;
    default:
      return false;
  }
}

// Whether this process can open the file for reading and writing and read its first bytes: a
// file it cannot read proves nothing about its content.
bool ReadableHere(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  char head[100];
  bool read = ::read(fd, head, sizeof head) >= 0;
  ::close(fd);
  return read;
}

// SQLite allocates for every statement it runs (its parser, the values bound and read, the
// pages of a transaction). Its memory comes from a heap that keeps what SQLite gives back, so
// that the writes and reads of a restart or a level's end, made once, are no heap call again.
// Set once per process, before SQLite first initialises; a process that had SQLite running
// already keeps SQLite's own allocator.
constinit SizeClassHeap sqliteHeap;

void* SqliteMalloc(int n) { return sqliteHeap.Allocate(static_cast<size_t>(n)); }
void SqliteFree(void* p) { sqliteHeap.Release(p); }
void* SqliteRealloc(void* p, int n) { return sqliteHeap.Resize(p, static_cast<size_t>(n)); }
int SqliteSize(void* p) { return static_cast<int>(SizeClassHeap::UsableSize(p)); }
int SqliteRoundup(int n) {
  size_t rounded = SizeClassHeap::RoundUp(static_cast<size_t>(n));
  return rounded > INT_MAX ? n : static_cast<int>(rounded);
}
int SqliteHeapInit(void*) { return SQLITE_OK; }
void SqliteHeapShutdown(void*) {}

// Under the address sanitizer SQLite keeps the C library's allocator, which the sanitizer checks.
constexpr bool kRecycle = !kUnderAddressSanitizer;

bool UseRecyclingHeap() {
  static const bool set = [] {
    if (!kRecycle) return false;
    static const sqlite3_mem_methods methods = {SqliteMalloc,       SqliteFree,    SqliteRealloc,
                                                SqliteSize,         SqliteRoundup, SqliteHeapInit,
                                                SqliteHeapShutdown, nullptr};
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
  }();
  return set;
}

std::string ErrorOf(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a statement that answers one text (a pragma); `out` receives it.
int QueryText(sqlite3* db, const char* sql, std::string* out) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(st, 0);
    *out = text ? reinterpret_cast<const char*>(text) : "";
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void BindKey(sqlite3_stmt* st, std::string_view key) {
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* st, int column = 0) {
  const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, column))) : "";
}

// A path as the file part of an SQLite URI: the characters a URI gives a meaning escaped.
std::string UriPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#')
      out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    else
      out += c;
  }
  return out;
}

// The value in column `column` as the store holds it.
StoredValue::Raw RawOf(sqlite3_stmt* st, int column = 0) {
  switch (sqlite3_column_type(st, column)) {
    case SQLITE_INTEGER:
      return static_cast<int64_t>(sqlite3_column_int64(st, column));
    case SQLITE_FLOAT:
      return sqlite3_column_double(st, column);
    case SQLITE_TEXT:
      return ColumnText(st, column);
    default:
      return std::monostate{};
  }
}

std::string DatedName(const std::string& path, std::string_view reason) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path + "." + std::string(reason) + "-" + stamp;
  std::string name = base;
  std::error_code ec;
  for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n)
    name = base + "-" + std::to_string(n);
  return name;
}

// A file that plainly is not a database is set aside before SQLite opens it: SQLite would drop
// the side files of a file it cannot read when it closes it, and they belong with the evidence.
// Only a regular file whose first bytes were read says so; one that cannot be read says nothing.
bool PlainlyNotADatabase(const std::string& path, std::string* reason) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  static constexpr char kMagic[16] = "SQLite format 3";  // with its closing zero byte
  char head[16] = {};
  ssize_t n = ::read(fd, head, sizeof head);
  ::close(fd);
  if (n <= 0) return false;  // empty (SQLite makes it a database) or unreadable
  if (n == static_cast<ssize_t>(sizeof head) && std::memcmp(head, kMagic, sizeof head) == 0)
    return false;
  *reason = "not a database file";
  return true;
}

}  // namespace

std::optional<uint64_t> SqlitePrefs::HeapCalls() {
  if (!UseRecyclingHeap()) return std::nullopt;
  return sqliteHeap.heapCalls();
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const std::string& path, std::string* error) {
  UseRecyclingHeap();
  bool unusable = false;
  std::string reason;
  if (PlainlyNotADatabase(path, &reason)) {
    unusable = true;
  } else if (auto prefs = TryOpen(path, &unusable, &reason)) {
    return prefs;
  }
  if (unusable && !ReadableHere(path)) {
    unusable = false;
    reason += " (and the file cannot be read here)";
  }
  if (!unusable) {
    *error = reason;
    return nullptr;
  }
  std::string moveError;
  std::string aside = MoveAside(path, "corrupt", &moveError);
  if (aside.empty()) {
    *error = reason + "; it could not be moved aside: " + moveError;
    return nullptr;
  }
  Log::Error("Preferences: " + path + " could not be opened (" + reason + "); moved it to " +
             aside + " and started an empty store");
  auto fresh = TryOpen(path, &unusable, &reason);
  if (!fresh) *error = reason;
  return fresh;
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::TryOpen(const std::string& path, bool* unusable,
                                                  std::string* error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // Nothing was read yet: an open that fails proves nothing about the file.
    *error = ErrorOf(db, rc);
    *unusable = false;
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<SqlitePrefs> prefs(new SqlitePrefs(db, path));
  rc = prefs->Prepare(error);
  if (rc != SQLITE_OK) {
    *unusable = DamageProven(rc);
    return nullptr;
  }
  return prefs;
}

int SqlitePrefs::Prepare(std::string* error) {
  sqlite3_extended_result_codes(db_, 1);
  // Another program (the sqlite3 shell) may hold the write lock; a frame must not wait for it.
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (sqlite3_db_readonly(db_, "main") == 1) {
    *error = "the file is read-only";
    return SQLITE_READONLY;
  }
  std::string answer;
  int rc = QueryText(db_, "PRAGMA journal_mode=WAL", &answer);
  if (rc == SQLITE_OK) rc = Exec(db_, "PRAGMA synchronous=FULL");
  if (rc == SQLITE_OK) rc = QueryText(db_, "PRAGMA quick_check", &answer);
  if (rc == SQLITE_OK && answer != "ok") {
    // The check's report runs over several lines; the log keeps one.
    std::replace(answer.begin(), answer.end(), '\n', ' ');
    *error = "damaged: " + answer.substr(0, 160);
    return SQLITE_CORRUPT;
  }
  if (rc == SQLITE_OK) rc = Exec(db_, kSchema);
  for (auto [sql, st] : {std::pair{kGet, &get_},
                         {kSet, &set_},
                         {kHas, &has_},
                         {kDelete, &delete_},
                         {kDeleteAll, &deleteAll_}}) {
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
  }
  if (rc != SQLITE_OK) *error = ErrorOf(db_, rc);
  return rc;
}

SqlitePrefs::~SqlitePrefs() {
  for (sqlite3_stmt* st : {get_, set_, has_, delete_, deleteAll_}) sqlite3_finalize(st);
  sqlite3_close(db_);
}

std::string SqlitePrefs::MoveAside(const std::string& path, std::string_view reason,
                                   std::string* error) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return "";
  std::string aside = DatedName(path, reason);
  fs::rename(path, aside, ec);
  if (ec) {
    if (error) *error = ec.message();
    return "";
  }
  for (const char* suffix : kSideSuffixes) {
    std::error_code sideEc;
    if (fs::exists(path + suffix, sideEc)) fs::rename(path + suffix, aside + suffix, sideEc);
  }
  return aside;
}

bool SqlitePrefs::Find(std::string_view key) {
  BindKey(get_, key);
  return sqlite3_step(get_) == SQLITE_ROW;
}

int SqlitePrefs::GetInt(std::string_view key, int defaultValue) {
  int value =
      Find(key) ? StoredValue::ReadInt(key, RawOf(get_), defaultValue, warned_) : defaultValue;
  sqlite3_reset(get_);
  return value;
}

float SqlitePrefs::GetFloat(std::string_view key, float defaultValue) {
  float value =
      Find(key) ? StoredValue::ReadFloat(key, RawOf(get_), defaultValue, warned_) : defaultValue;
  sqlite3_reset(get_);
  return value;
}

std::string SqlitePrefs::GetString(std::string_view key, std::string_view defaultValue) {
  std::string value = Find(key) ? StoredValue::ReadString(key, RawOf(get_), defaultValue, warned_)
                                : std::string(defaultValue);
  sqlite3_reset(get_);
  return value;
}

void SqlitePrefs::BindValue(const PrefsBatch::Value& value) {
  if (auto* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(set_, 2, *i);
  } else if (auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_double(set_, 2, *f);
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(set_, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
}

bool SqlitePrefs::SetInt(std::string_view key, int value) {
  return Commit(PrefsBatch().SetInt(key, value));
}

bool SqlitePrefs::SetFloat(std::string_view key, float value) {
  return Commit(PrefsBatch().SetFloat(key, value));
}

bool SqlitePrefs::SetString(std::string_view key, std::string_view value) {
  return Commit(PrefsBatch().SetString(key, value));
}

bool SqlitePrefs::Commit(const PrefsBatch& batch) {
  if (batch.empty()) return true;
  const auto& writes = batch.writes();
  if (writes.size() == 1) {
    // One statement outside a transaction is a transaction of its own.
    BindKey(set_, writes[0].key);
    BindValue(writes[0].value);
    return Step(set_) ? failures_.Succeeded() : Failed(writes[0].key);
  }
  if (Exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return Failed(writes[0].key);
  for (const PrefsBatch::Write& w : writes) {
    BindKey(set_, w.key);
    BindValue(w.value);
    if (!Step(set_)) {
      bool failed = Failed(w.key);
      if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
      return failed;
    }
  }
  if (Exec(db_, "COMMIT") != SQLITE_OK) {
    bool failed = Failed(writes[0].key);
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    return failed;
  }
  return failures_.Succeeded();
}

bool SqlitePrefs::HasKey(std::string_view key) {
  BindKey(has_, key);
  bool found = sqlite3_step(has_) == SQLITE_ROW;
  sqlite3_reset(has_);
  return found;
}

bool SqlitePrefs::DeleteKey(std::string_view key) {
  BindKey(delete_, key);
  return Step(delete_) ? failures_.Succeeded() : Failed(key);
}

bool SqlitePrefs::DeleteAll() { return Step(deleteAll_) ? failures_.Succeeded() : Failed("*"); }

bool SqlitePrefs::Step(sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

bool SqlitePrefs::Failed(std::string_view key) {
  // Later failures of the same burst say nothing new; the first one names its cause.
  return failures_.Failed("Preferences: could not write \"" + std::string(key) + "\" to " + path_ +
                          ": " + sqlite3_errmsg(db_) +
                          "; nothing more is saved until writing works again");
}

bool SqlitePrefs::ReadSnapshot(const std::string& path, MemoryPrefs& into, std::string* error) {
  UseRecyclingHeap();
  // A read-only open of a save in WAL mode makes the log's index (and an empty log) beside it,
  // with the save's own mode: after a run on a 0444 save a read-only "-shm" would stay behind
  // and fail every write once the save's mode is mended. What this read made, it takes away.
  std::vector<std::string> madeHere;
  for (const char* suffix : {"-shm", "-wal"}) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path + suffix, ec))) madeHere.push_back(path + suffix);
  }
  bool read = ReadSnapshotOnce(path, into, error);
  for (const std::string& side : madeHere) {
    std::error_code ec;
    if (fs::is_regular_file(fs::symlink_status(side, ec))) fs::remove(side, ec);
  }
  return read;
}

bool SqlitePrefs::ReadSnapshotOnce(const std::string& path, MemoryPrefs& into, std::string* error) {
  // Read-only first, which still sees a write-ahead log left by a killed run; a folder where
  // not even the log's index can be made gets the file as it is on disk.
  for (const char* mode : {"?mode=ro", "?immutable=1"}) {
    std::string uri = "file:" + UriPath(path) + mode;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_stmt* st = nullptr;
    // A file made by a run killed before its first write holds no table yet: an empty save.
    std::string tables;
    if (rc == SQLITE_OK)
      rc = QueryText(db, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", &tables);
    if (rc == SQLITE_OK && tables == "0") {
      sqlite3_close(db);
      return true;
    }
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
      into.Put(ColumnText(st, 0), RawOf(st, 1));
      rc = SQLITE_OK;
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    if (rc != SQLITE_OK) *error = ErrorOf(db, rc);
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (rc == SQLITE_OK) return true;
    into.DeleteAll();
  }
  return false;
}

}  // namespace engine
