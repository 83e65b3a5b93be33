#include "app/game_runner.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/game_components.h"
#include "app/inspector_setup.h"
#include "app/live_reload.h"
#include "app/shot_folder.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/object_builder.h"
#include "engine/core/log.h"
#include "engine/core/world_hash.h"
#include "engine/inspector/frame_stats.h"
#include "engine/platform/data_folder_lock.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/prefs_folder.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine_runtime.h"
#include "engine/ui/input_recorder.h"
#include "engine/ui/input_script.h"
#include "game/boot/game_state_mgr.h"
#include "game/boot/load_scene_mgr.h"
#include "game/framework/send.h"
#include "game/ui/window_mgr.h"

namespace app {

namespace {

void PrepareDataDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    engine::Log::Error("cannot create the data folder " + dir + ": " + ec.message());
    return;
  }
  engine::Log::OpenFile(dir + "/shieldrush.log");
}

// The windows of --open, once the boot has switched to the in-game screen.
void OpenRequestedWindows(const AppOptions& options, bool& opened) {
  if (opened || game::GameStateMgr::Instance().curState != game::GameState::Main) return;
  opened = true;
  for (const std::string& name : options.openWindows) game::WindowMgr::Instance().OpenWindow(name);
}

// A recording's header sets what its run was played with; a flag given on the command line wins.
engine::WorldOptions WithRecordingHeader(const AppOptions& options,
                                         const engine::InputScript::Header& header) {
  engine::WorldOptions world = options.world;
  if (header.seed && !options.Given("--seed")) world.seed = *header.seed;
  if (header.step && *header.step > 0 && !options.Given("--fixed-dt")) world.fixedDt = *header.step;
  if (header.size && !options.Given("--size")) {
    world.windowWidth = header.size->x;
    world.windowHeight = header.size->y;
  }
  return world;
}

engine::InputScript::Header RecordingHeader(engine::World& world) {
  engine::InputScript::Header header;
  header.present = true;
  header.seed = world.options().seed;
  header.step = world.options().fixedDt;  // 0: the wall clock, each frame on its dt line
  // The drawable in pixels, which the recorded pointer positions run over.
  engine::Vec2 screen = engine::Renderer::Of(world).screenSize();
  header.size = glm::ivec2(static_cast<int>(screen.x), static_cast<int>(screen.y));
  return header;
}

}  // namespace

int RunGame(const AppOptions& options) {
  // One game per data folder, before anything in it is touched (--reset-save included).
  std::string lockError;
  std::error_code ec;
  std::filesystem::create_directories(options.world.dataDir, ec);
  auto lock = engine::DataFolderLock::Acquire(options.world.dataDir, &lockError);
  if (!lock) {
    std::cerr << "shieldrush: " << lockError << "\n";
    return 1;
  }
  PrepareDataDir(options.world.dataDir);
  if (options.resetSave) engine::PrefsFolder::Reset(options.world.dataDir);
  std::optional<engine::InputScript::Script> input;
  if (!options.inputFile.empty()) {
    std::string error;
    input = engine::InputScript::Read(options.inputFile, error);
    if (!input) {
      std::cerr << "shieldrush: " << error << "\n";
      return 2;
    }
  }
  // On the heap: in the browser the frames run after this function has returned.
  auto world = std::make_shared<engine::World>(input ? WithRecordingHeader(options, input->header)
                                                     : options.world);
  // Without its settings the game has no tags or layers: the one error line said why.
  if (!world->settings().loaded()) return 1;
  engine::InstallEngine(*world);
  RegisterGameComponents(engine::ComponentRegistry::Of(*world));
  game::Send::Instance().trace = options.traceBus;
  engine::InputScript* script = nullptr;
  if (input) {
    script = engine::InputScript::Install(*world, std::move(*input));
    // A replayed file is outside input: it writes only where the command line lets it.
    if (!options.shotsDir.empty()) std::filesystem::create_directories(options.shotsDir, ec);
    script->screenshot =
        [w = world.get(),
         shots = ShotFolder(options.shotsDir, options.shotsOverwrite)](const std::string& name) {
          std::string why;
          if (auto file = shots.PathFor(name, why))
            engine::Renderer::Of(*w).RequestScreenshot(*file);
          else
            engine::Log::Warning("input: screenshot " + name + " is not saved: " + why);
        };
    script->openWindow = [](const std::string& name) {
      game::WindowMgr::Instance().OpenWindow(name);
    };
    script->closeWindow = [](const std::string& name) {
      game::WindowMgr::Instance().CloseWindow(name);
    };
    script->loadScene = [](const std::string& scene) {
      game::LoadSceneMgr::Instance().LoadScene(scene, game::GameState::Main, true);
    };
  }
  engine::InputRecorder* recorder = nullptr;
  if (!options.recordFile.empty()) {
    std::string error;
    recorder =
        engine::InputRecorder::Open(*world, options.recordFile, RecordingHeader(*world), error);
    if (!recorder) {
      std::cerr << "shieldrush: " << error << "\n";
      return 2;
    }
    engine::Log::Info("recording to " + options.recordFile);
  }
  // Only when asked: without --watch nothing watches the folder and nothing is polled.
  if (options.watch) LiveReload::Install(*world);
  if (options.printStats) engine::FrameStats::Of(*world).printEverySecond = true;
  InstallInspector(*world, options);
  if (!engine::LoadScene(*world, options.scene)) return 1;

  using Clock = std::chrono::steady_clock;
  const bool headless = options.world.headless;
  auto last = std::make_shared<Clock::time_point>(Clock::now());
  auto frame = std::make_shared<long>(0);
  auto opened = std::make_shared<bool>(options.openWindows.empty());
  // The lock is held for as long as the frames run.
  std::shared_ptr<engine::DataFolderLock> held = std::move(lock);
  engine::FrameLoop::Run(
      [world, options, headless, last, frame, opened, held, script, recorder] {
        if (world->quitRequested() || (options.frames >= 0 && *frame >= options.frames))
          return false;
        // A recording ends where its run ended.
        const long index = world->time().frameCount;
        if (script && script->lastFrame() >= 0 && index > script->lastFrame()) return false;
        auto now = Clock::now();
        float wall = std::chrono::duration<float>(now - *last).count();
        *last = now;
        // Headless runs simulate at the target frame rate as fast as they can; a recording
        // gives each frame the time it had when it was played.
        float dt = headless ? 1.0f / world->time().targetFrameRate : wall;
        if (script) {
          dt = script->FrameDelta(index).value_or(dt);
          script->BeginFrame(index);
        }
        if (recorder) recorder->BeginFrame(dt);
        world->Tick(dt);
        OpenRequestedWindows(options, *opened);
        ++*frame;
        if (options.stateHashEvery > 0 && *frame % options.stateHashEvery == 0)
          std::cout << "state hash at frame " << index << ": " << std::hex
                    << engine::HashWorld(*world) << std::dec << "\n";
        return true;
      },
      [world, hash = options.printStateHash] {
        if (hash)
          std::cout << "state hash: " << std::hex << engine::HashWorld(*world) << std::dec
                    << std::endl;
      });
  return 0;
}

}  // namespace app
