#include "engine/platform/prefs_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/memory_prefs.h"
#include "engine/platform/sqlite_prefs.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// The saves cannot be written. When the file is there and readable its values are shown and
// this run's changes are kept beside them in memory; the file itself is left as it is.
std::unique_ptr<Prefs> InMemory(const std::string& path, const std::string& where,
                                const std::string& why) {
  auto memory = std::make_unique<MemoryPrefs>();
  std::string readError;
  std::error_code ec;
  if (fs::exists(path, ec) && SqlitePrefs::ReadSnapshot(path, *memory, &readError)) {
    Log::Error("Preferences: cannot write saves in " + where + " (" + why +
               "); showing the saves of " + path +
               " as they are, and this run keeps its changes in memory only");
    return memory;
  }
  Log::Error("Preferences: cannot keep saves in " + where + " (" + why +
             "); this run keeps progress in memory only and loses it at exit");
  return memory;
}

}  // namespace

std::string PrefsFolder::FilePath(const std::string& dataDir) {
  return (fs::path(dataDir) / kFileName).string();
}

std::unique_ptr<Prefs> PrefsFolder::Open(const std::string& dataDir) {
  if (dataDir.empty()) return std::make_unique<MemoryPrefs>();
  std::string error;
  std::string path = FilePath(dataDir);
  if (!Writable(dataDir, &error)) return InMemory(path, dataDir, error);
  if (auto prefs = SqlitePrefs::Open(path, &error)) return prefs;
  return InMemory(path, path, error);
}

Prefs& PrefsFolder::Install(World& world) {
  return Prefs::Use(world, Open(world.options().dataDir));
}

std::string PrefsFolder::Reset(const std::string& dataDir) {
  std::string error;
  std::string aside = SqlitePrefs::MoveAside(FilePath(dataDir), "reset", &error);
  if (!aside.empty()) Log::Info("Preferences: starting over; the old saves are in " + aside);
  if (!error.empty()) Log::Error("Preferences: could not move the old saves aside: " + error);
  return aside;
}

bool PrefsFolder::Writable(const std::string& dataDir, std::string* error) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    *error = ec.message();
    return false;
  }
  // The database needs to create its write-ahead log beside it, so a file must be creatable
  // here; an existing database file alone proves nothing.
  std::string probe = (fs::path(dataDir) / ".prefs-probe").string() + std::to_string(getpid());
  int fd = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

void PrefsFolder::EmptyForNewFolder(World&) {}  // a new folder holds no database yet

}  // namespace engine
