/*
 * Gives tests a windowless World that advances only when they tick it. The constructor makes a
 * temporary data folder, builds the World on it, installs the engine, empties the preference store
 * and runs the test's setup last, once the systems exist. Pointer calls only queue events for a
 * later tick. The destructor drops the World before deleting its folder.
 */
#include "engine/testing/stage.h"

#include <cstdlib>
#include <filesystem>

#include "engine/platform/input_state.h"
#include "engine/platform/prefs_folder.h"
#include "engine/runtime/engine_runtime.h"

namespace engine {
namespace fs = std::filesystem;

std::string Stage::DefaultAssetsDir() {
  if (const char* env = std::getenv("SR_ASSETS")) return env;
  return SR_SOURCE_ASSETS;
}

WorldOptions Stage::SmallWindowOptions() {
  WorldOptions o;
  o.headless = false;
  o.windowWidth = 270;
  o.windowHeight = 480;
  o.fixedDt = 1.0f / 60;
  o.assetsDir = DefaultAssetsDir();
  return o;
}

Stage::Stage(Options options) {
  Log::SetConsole(std::getenv("SR_TEST_LOG") != nullptr);
  std::string pattern = (fs::temp_directory_path() / "shieldrush-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so it needs a writable buffer. On failure it returns null
  // and dataDir_ stays empty, which the destructor checks.
  if (char* made = mkdtemp(pattern.data())) dataDir_ = made;
  WorldOptions w;
  w.assetsDir = options.assetsDir;
  w.extraAssetDirs = options.extraAssetDirs;
  w.dataDir = dataDir_;
  w.headless = true;
  w.fixedDt = options.dt;
  w.seed = options.seed;
  world_ = std::make_unique<World>(w);
  InstallEngine(*world_);
  PrefsFolder::EmptyForNewFolder(*world_);  // a fresh stage starts with an empty store
  if (options.setup) options.setup(*world_);
}

Stage::~Stage() {
  world_.reset();
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!dataDir_.empty()) fs::remove_all(dataDir_, ec);
}

void Stage::Tick(int frames) {
  for (int i = 0; i < frames; ++i) world_->Tick(world_->options().fixedDt);
}

bool Stage::TickUntil(const std::function<bool()>& done, int maxFrames) {
  // The condition is checked before each frame and once after the last: with maxFrames 2, done
  // runs up to three times, and a condition already true costs no frame.
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Tick();
  }
  return done();
}

void Stage::Press(const Vec2& point) {
  InputState::Of(*world_).Push(InputEvent::Pointer(InputEventType::PointerDown, point));
}

void Stage::Drag(const Vec2& point) {
  InputState::Of(*world_).Push(InputEvent::Pointer(InputEventType::PointerMove, point));
}

void Stage::Release(const Vec2& point) {
  InputState::Of(*world_).Push(InputEvent::Pointer(InputEventType::PointerUp, point));
}

std::vector<std::string> ErrorsBesidesGameTypes(const LogCapture& log,
                                                std::initializer_list<std::string_view> gameTypes) {
  std::vector<std::string> out;
  for (const std::string& text : log.Texts(LogLevel::Error)) {
    bool game = false;
    // The closing quote is part of the match, so listing "Door" does not drop an error about
    // "DoorFrame".
    for (std::string_view type : gameTypes)
      game = game || text.find("unknown component type \"" + std::string(type) + "\"") != text.npos;
    if (!game) out.push_back(text);
  }
  return out;
}

}  // namespace engine
