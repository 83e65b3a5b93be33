#pragma once
// LiveReload (--watch): resources edited while the game runs take effect within a second. It
// watches the resource folder and, a few times a second, takes what was written there:
//   - a table (refdata/sign.txt, shop.txt, task.txt) is read again through the table loader, with
//     the linter's warnings, and replaces the records once every row loads;
//   - a template, a scene or another JSON asset is read again and the level is rebuilt from its
//     scene, as the game's scene load does, the object pool starting afresh;
//   - settings.json is read again and, when it loads without an error, replaces the settings, and
//     the level is rebuilt.
// A file that fails to load leaves the game as it was. Each result is one log line starting with
// "reload: " (an error when it failed), so the console and whatever reads the log see it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world_system.h"
#include "engine/platform/file_watcher.h"

namespace app {

class LiveReload : public engine::WorldSystem {
 public:
  static constexpr double kPollSeconds = 0.25;

  // Watches the World's resource folder; logs why when it cannot.
  static LiveReload* Install(engine::World& world);
  explicit LiveReload(engine::World& world);

  void Input(engine::World& world) override;
  // Takes these edited files (relative to the resource folder) now; the watcher's reports come
  // here.
  void Apply(const std::vector<std::string>& files);

 private:
  bool ReloadSettings(std::string& error);
  bool ReloadAsset(const std::string& file, bool& rebuild, std::string& error);
  void RebuildLevel();

  engine::World& world_;
  std::string folder_;
  std::unique_ptr<engine::FileWatcher> watcher_;
  double nextPoll_ = 0;
};

}  // namespace app
