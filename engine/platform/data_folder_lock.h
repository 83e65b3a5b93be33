#pragma once
// DataFolderLock: one game per data folder. The lock is an advisory lock (flock) on
// "prefs.sqlite.lock" beside the saves, held for the life of this object; the system drops it
// when the process ends, however it ends (SIGKILL included), so a crash never leaves the folder
// locked. The file holds the process id of its holder, for the message of a second instance.

#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "prefs.sqlite.lock";

  // The folder's lock, or null with `error` set to one line when another process holds it or
  // the lock file can neither be made nor opened (a missing folder, a file of another owner):
  // the lock fails closed. A read-only folder that holds the lock file is locked through it.
  static std::unique_ptr<DataFolderLock> Acquire(const std::string& dataDir, std::string* error);

  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
