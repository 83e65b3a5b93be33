#pragma once
// The headless stage for tests: a World with the engine installed and no window, frames ticked
// with a fixed step, a fresh data folder, and every log line captured.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

class Stage {
 public:
  struct Options {
    std::string assetsDir = DefaultAssetsDir();
    std::vector<std::string> extraAssetDirs;  // generated assets, searched after assetsDir
    float dt = 1.0f / 60.0f;
    uint64_t seed = 1;
    // Runs after the engine is installed: game component registration and the like.
    std::function<void(World&)> setup;
  };

  Stage() : Stage(Options{}) {}
  explicit Stage(Options options);
  ~Stage();

  World& world() { return *world_; }
  LogCapture& log() { return log_; }
  const std::string& dataDir() const { return dataDir_; }
  void Tick(int frames = 1);
  // Ticks until `done` is true or `maxFrames` pass; returns whether it became true.
  bool TickUntil(const std::function<bool()>& done, int maxFrames = 600);
  // Pointer input at screen points (pixels from the bottom-left, Y up), routed at the start of
  // the next Tick like a finger's.
  void Press(const Vec2& point);
  void Drag(const Vec2& point);
  void Release(const Vec2& point);

  // The repository's assets folder (SR_ASSETS in the environment overrides it).
  static std::string DefaultAssetsDir();
  // A small real window (270x480) on a fixed 1/60 s step with those assets: the GPU tests' World.
  static WorldOptions SmallWindowOptions();

 private:
  LogCapture log_;
  std::string dataDir_;
  std::unique_ptr<World> world_;
};

// The error lines of the log except those that report one of `gameTypes` as an unknown component
// type: engine tests that load the game's own templates cannot build the game's components.
std::vector<std::string> ErrorsBesidesGameTypes(const LogCapture& log,
                                                std::initializer_list<std::string_view> gameTypes);

}  // namespace engine
