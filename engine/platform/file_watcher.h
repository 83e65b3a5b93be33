#pragma once
// FileWatcher: the files written in a folder tree, as the system reports them (inotify on Linux),
// for the live reload of resources. Nothing is watched where the system offers no such reports
// (the browser): the watcher then says so and reports nothing. Asking never blocks.
//
//   FileWatcher watcher("assets");
//   for (const std::string& file : watcher.TakeChanges()) ...  // "refdata/sign.txt"

#include <map>
#include <string>
#include <vector>

namespace engine {

class FileWatcher {
 public:
  // Watches `folder` and every folder below it, including those made later.
  explicit FileWatcher(std::string folder);
  ~FileWatcher();
  FileWatcher(const FileWatcher&) = delete;
  FileWatcher& operator=(const FileWatcher&) = delete;

  // False, with the reason in error(), when the folder cannot be watched.
  bool watching() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }
  // The files finished writing, or moved in, since the last call (also those of a folder made
  // or moved in, a replaced folder's): paths relative to the folder with "/" between parts, each
  // once, in the order they were first reported.
  std::vector<std::string> TakeChanges();

 private:
  // Watches the folder and those below it; the files already in them go to `found`, if given.
  void WatchTree(const std::string& relative, std::vector<std::string>* found);
  // Drops the watches of the folder and of those below it.
  void Unwatch(const std::string& relative);

  std::string folder_;
  std::string error_;
  int fd_ = -1;
  std::map<int, std::string> folders_;  // watch id -> folder relative to folder_ ("" the top)
};

}  // namespace engine
