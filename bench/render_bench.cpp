// Rendering cost per frame at 540x960: the first scene as the game runs it, and the level's set
// alone, on the GLES renderer (under a virtual display that is Mesa's software rasteriser), and
// the set on the null renderer for the CPU side alone. Counters give the draw calls, mesh
// instances and triangles of one frame. Needs a display for the GLES cases:
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/bench/render_bench

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/game_components.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/object_builder.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/gles_renderer.h"
#include "engine/runtime/engine_runtime.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

constexpr float kStep = 1.0f / 60;

std::unique_ptr<World> MakeWorld(bool windowed) {
  Log::SetConsole(std::getenv("SR_BENCH_LOG") != nullptr);
  WorldOptions o;
  o.headless = !windowed;
  o.windowWidth = 540;
  o.windowHeight = 960;
  o.fixedDt = kStep;
  o.assetsDir = Stage::DefaultAssetsDir();
  o.dataDir = (std::filesystem::temp_directory_path() / "shieldrush-render-bench").string();
  auto world = std::make_unique<World>(o);
  InstallEngine(*world);
  app::RegisterGameComponents(ComponentRegistry::Of(*world));
  // Frames as fast as they come: the benchmark measures them, it does not wait for them.
  if (auto* gles = dynamic_cast<GlesRenderer*>(world->System<Renderer>())) gles->SetPacing(false);
  return world;
}

void Measure(benchmark::State& state, World& world) {
  for (int i = 0; i < 60; ++i) world.Tick(kStep);  // boot, first uploads, glyphs
  auto* gles = dynamic_cast<GlesRenderer*>(world.System<Renderer>());
  for (auto _ : state) {
    world.Tick(kStep);
    if (gles) gles->Finish();
  }
  const RenderStats& frame = Renderer::Of(world).lastFrame();
  state.counters["draw_calls"] = frame.drawCalls;
  state.counters["instances"] = frame.instances;
  state.counters["triangles"] = static_cast<double>(frame.triangles);
  state.counters["quads_2d"] = frame.quads2D;
}

bool HasDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY")) return true;
  state.SkipWithError("no display: run under xvfb-run");
  return false;
}

void BM_FirstScene_Gles(benchmark::State& state) {
  if (!HasDisplay(state)) return;
  // The game's singletons live as long as the process, so the game boots in one World only;
  // the benchmark runs this function several times and each run goes on with that World. It is
  // left to the process's end, not destroyed before singletons that its objects still use.
  static World* world = [] {
    World* w = MakeWorld(true).release();
    LoadScene(*w, "scenes/Main");
    return w;
  }();
  Measure(state, *world);
}

void LevelSet(benchmark::State& state, bool windowed) {
  auto world = MakeWorld(windowed);
  const Asset* level = Resources::Of(*world).Load("Prefab/Level", AssetKind::Template);
  if (!level) {
    state.SkipWithError("no Prefab/Level");
    return;
  }
  Instantiate(*world, *level);
  Measure(state, *world);
}

void BM_LevelSet_Gles(benchmark::State& state) {
  if (HasDisplay(state)) LevelSet(state, true);
}

void BM_LevelSet_Null(benchmark::State& state) { LevelSet(state, false); }

BENCHMARK(BM_FirstScene_Gles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSet_Gles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSet_Null)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
