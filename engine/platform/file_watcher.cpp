/*
 * Turns inotify events into a list of changed files. The constructor watches the folder tree one
 * folder at a time, since inotify does not look below a watched folder, and folders_ maps each
 * watch id back to its relative path. TakeChanges drains the non-blocking descriptor, adds watches
 * for new folders and returns the file paths; without inotify it returns an empty list.
 */
#include "engine/platform/file_watcher.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/inotify.h>
#include <unistd.h>
#define SR_HAS_INOTIFY 1
#endif

namespace engine {
namespace fs = std::filesystem;

#ifdef SR_HAS_INOTIFY

namespace {
// A file counts once it is closed after writing or moved in (an editor's save by rename); its
// creation alone does not, since it is still empty then.
constexpr uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO;
constexpr uint32_t kFolderEvents = IN_CREATE | IN_MOVED_TO;
}  // namespace

FileWatcher::FileWatcher(std::string folder) : folder_(std::move(folder)) {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) {
    error_ = std::string("cannot watch files: ") + std::strerror(errno);
    return;
  }
  WatchTree("");
  // Empty only when the top folder itself got no watch; a failure further down leaves the watcher
  // running, with the first reason in error_.
  if (folders_.empty()) {
    close(fd_);
    fd_ = -1;
  }
}

FileWatcher::~FileWatcher() {
  if (fd_ >= 0) close(fd_);
}

void FileWatcher::WatchTree(const std::string& relative) {
  fs::path dir = relative.empty() ? fs::path(folder_) : fs::path(folder_) / relative;
  // Watching before listing means a subfolder made in between is listed, reported or both; the
  // second time inotify returns the same id and the entry is merely rewritten.
  int wd = inotify_add_watch(fd_, dir.c_str(), kFileEvents | kFolderEvents | IN_ONLYDIR);
  if (wd < 0) {
    if (error_.empty()) error_ = "cannot watch " + dir.string() + ": " + std::strerror(errno);
    return;
  }
  folders_[wd] = relative;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_directory(ec)) continue;
    std::string name = it->path().filename().string();
    WatchTree(relative.empty() ? name : relative + "/" + name);
  }
}

std::vector<std::string> FileWatcher::TakeChanges() {
  std::vector<std::string> changed;
  if (fd_ < 0) return changed;
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;  // EAGAIN: nothing more for now
    for (char* p = buffer; p < buffer + n;) {
      auto* e = reinterpret_cast<inotify_event*>(p);
      // Records vary in length: e->len counts the padded name that follows the fixed header.
      p += sizeof(inotify_event) + e->len;
      auto folder = folders_.find(e->wd);
      // The kernel has dropped this watch, as it does when the folder is deleted, so its id is
      // forgotten.
      if (e->mask & IN_IGNORED) {
        if (folder != folders_.end()) folders_.erase(folder);
        continue;
      }
      if (folder == folders_.end() || e->len == 0) continue;
      std::string path = folder->second.empty() ? e->name : folder->second + "/" + e->name;
      if (e->mask & IN_ISDIR) {
        WatchTree(path);  // a new folder: its files from now on
        continue;
      }
      // IN_CREATE for a plain file gets this far and is dropped here.
      if ((e->mask & kFileEvents) && std::find(changed.begin(), changed.end(), path) == changed.end())
        changed.push_back(path);
    }
  }
  return changed;
}

#else

FileWatcher::FileWatcher(std::string folder) : folder_(std::move(folder)) {
  error_ = "this platform reports no file changes";
}

FileWatcher::~FileWatcher() = default;

void FileWatcher::WatchTree(const std::string&) {}

std::vector<std::string> FileWatcher::TakeChanges() { return {}; }

#endif

}  // namespace engine
