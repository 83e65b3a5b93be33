#include "engine/platform/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace engine {

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& dataDir,
                                                        std::string* error) {
  std::string path = (std::filesystem::path(dataDir) / kFileName).string();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A folder that cannot be written may still hold the lock file of a running game.
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // Without the lock a second game could sign in twice on one day: no lock, no run.
  if (fd < 0) {
    *error = "cannot lock the data folder " + dataDir + ": " + path + ": " + std::strerror(errno) +
             "; mend its permissions or pick another --data-dir";
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int why = errno;
    char holder[32] = {};
    ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
    std::string pid = n > 0 ? std::string(holder, static_cast<size_t>(n)) : "";
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    ::close(fd);
    if (why == EWOULDBLOCK) {
      *error = "the data folder " + dataDir + " is in use by another shieldrush" +
               (pid.empty() ? "" : " (process " + pid + ")") +
               "; quit it or pick another --data-dir";
    } else {
      *error = "cannot lock the data folder " + dataDir + ": " + std::strerror(why);
    }
    return nullptr;
  }
  std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    (void)written;  // the id is a courtesy for the message; the lock is what counts
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
