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
constexpr uint32_t kFolderEvents = IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE_SELF;

void AddOnce(std::vector<std::string>& list, const std::string& path) {
  if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
}
}  // namespace

FileWatcher::FileWatcher(std::string folder) : folder_(std::move(folder)) {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) {
    error_ = std::string("cannot watch files: ") + std::strerror(errno);
    return;
  }
  WatchTree("", nullptr);
  if (folders_.empty()) {
    close(fd_);
    fd_ = -1;
  }
}

FileWatcher::~FileWatcher() {
  if (fd_ >= 0) close(fd_);
}

void FileWatcher::WatchTree(const std::string& relative, std::vector<std::string>* found) {
  fs::path dir = relative.empty() ? fs::path(folder_) : fs::path(folder_) / relative;
  int wd = inotify_add_watch(fd_, dir.c_str(), kFileEvents | kFolderEvents | IN_ONLYDIR);
  if (wd < 0) {
    if (error_.empty()) error_ = "cannot watch " + dir.string() + ": " + std::strerror(errno);
    return;
  }
  folders_[wd] = relative;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::string path = relative.empty() ? name : relative + "/" + name;
    if (it->is_directory(ec))
      WatchTree(path, found);
    else if (found && it->is_regular_file(ec))
      AddOnce(*found, path);
  }
}

void FileWatcher::Unwatch(const std::string& relative) {
  for (auto it = folders_.begin(); it != folders_.end();) {
    const std::string& path = it->second;
    if (path == relative || path.starts_with(relative + "/")) {
      inotify_rm_watch(fd_, it->first);
      it = folders_.erase(it);
    } else {
      ++it;
    }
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
      p += sizeof(inotify_event) + e->len;
      auto folder = folders_.find(e->wd);
      if (e->mask & IN_IGNORED) {
        if (folder != folders_.end()) folders_.erase(folder);
        continue;
      }
      if (folder == folders_.end() || e->len == 0) continue;
      std::string path = folder->second.empty() ? e->name : folder->second + "/" + e->name;
      if (e->mask & IN_ISDIR) {
        // A folder moved away (or replaced) keeps its watch under its old name unless dropped
        // here; one made or moved in is watched, and the files it came with count as written
        // (a folder replaced by another one brings its files all at once).
        if (e->mask & IN_MOVED_FROM) Unwatch(path);
        if (e->mask & (IN_CREATE | IN_MOVED_TO)) {
          Unwatch(path);
          WatchTree(path, &changed);
        }
        continue;
      }
      if (e->mask & kFileEvents) AddOnce(changed, path);
    }
  }
  return changed;
}

#else

FileWatcher::FileWatcher(std::string folder) : folder_(std::move(folder)) {
  error_ = "this platform reports no file changes";
}

FileWatcher::~FileWatcher() = default;

void FileWatcher::WatchTree(const std::string&, std::vector<std::string>*) {}

void FileWatcher::Unwatch(const std::string&) {}

std::vector<std::string> FileWatcher::TakeChanges() { return {}; }

#endif

}  // namespace engine
