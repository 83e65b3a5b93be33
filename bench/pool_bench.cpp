// Pooled effects under load: a burst of 200 effects in one frame and the frames until every one
// has returned to the pool, on a warm pool. Reports the time of the burst's frame, the time per
// frame over the whole cycle, the heap allocations per cycle and the objects made per cycle
// (zero once the pool is warm).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "engine/assets/component_registry.h"
#include "engine/render/particle_quads.h"
#include "engine/render/particle_system.h"
#include "engine/testing/stage.h"
#include "game/boot/framework_components.h"
#include "game/framework/object_pool.h"
#include "game/framework/particle_mgr.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Counts every heap allocation. Kept out of line so that the compiler does not pair an inlined
// malloc with a library delete.
[[gnu::noinline]] void* operator new(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

using game::ParticleType;

constexpr int kBurst = 200;
constexpr ParticleType kTypes[] = {ParticleType::fx_BulletExplosion, ParticleType::fx_Hit,
                                   ParticleType::fx_crateExpoltion};

// A headless game with the boot's pool and preload, warmed by one full burst.
class EffectScene {
 public:
  EffectScene()
      : stage_(engine::Stage::Options{.setup = [](engine::World& w) {
          game::RegisterFrameworkComponents(engine::ComponentRegistry::Of(w));
        }}) {
    game::ObjectPool::Instance().Clear();
    game::ObjectPool::Instance().Init();
    game::ParticleMgr::Instance().PreLoadTemplates();
    Burst();
    FramesUntilReturned();
  }

  void Burst() {
    for (int i = 0; i < kBurst; ++i)
      game::ParticleMgr::Instance().CreateParticle(kTypes[i % 3], engine::Vec3(i % 20, 0, i / 20));
  }
  bool AllReturned() const { return root().childCount() == listed(); }
  // Ticks until the pool has every effect back; returns the frames it took.
  int FramesUntilReturned() {
    int frames = 0;
    while (!AllReturned()) {
      stage_.Tick();
      ++frames;
    }
    return frames;
  }
  void Tick() { stage_.Tick(); }
  size_t objects() const { return root().childCount(); }

 private:
  const engine::SceneObject& root() const {
    return game::ObjectPool::Instance().PoolTrans()->object();
  }
  size_t listed() const {
    size_t n = 0;
    for (auto& [key, list] : game::ObjectPool::Instance().poolDic) n += list.size();
    return n;
  }

  engine::Stage stage_;
};

// The frame in which 200 effects start: 200 hand-outs, placements and plays, then one tick.
void BM_BurstFrame(benchmark::State& state) {
  EffectScene scene;
  size_t warm = scene.objects();
  for (auto _ : state) {
    scene.Burst();
    scene.Tick();
    state.PauseTiming();
    scene.FramesUntilReturned();
    state.ResumeTiming();
  }
  state.counters["new_objects"] = static_cast<double>(scene.objects() - warm);
}
BENCHMARK(BM_BurstFrame)->Unit(benchmark::kMicrosecond);

// The whole cycle: the burst, then every frame until the last effect is back in the pool.
void BM_BurstAndReturn(benchmark::State& state) {
  EffectScene scene;
  size_t warm = scene.objects();
  long startAllocs = 0, frameAllocs = 0;
  int frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    long before = allocations.load();
    auto start = std::chrono::steady_clock::now();
    scene.Burst();
    long started = allocations.load();
    frames += scene.FramesUntilReturned();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    startAllocs += started - before;
    frameAllocs += allocations.load() - started;
  }
  double cycles = static_cast<double>(state.iterations());
  state.counters["frames_per_cycle"] = frames / cycles;
  state.counters["us_per_frame"] = seconds * 1e6 / frames;
  // Starting the 200 effects, and every frame after it up to the last return.
  state.counters["allocs_start"] = startAllocs / cycles;
  state.counters["allocs_frames"] = frameAllocs / cycles;
  state.counters["new_objects"] = static_cast<double>(scene.objects() - warm);
}
BENCHMARK(BM_BurstAndReturn)->Unit(benchmark::kMillisecond);

// The drawing side on the CPU: the quads of 200 bursting effects, as the GLES pass builds them.
void BM_QuadsOfABurst(benchmark::State& state) {
  EffectScene scene;
  scene.Burst();
  scene.Tick();
  std::vector<engine::ParticleSystem*> systems;
  for (auto& root : engine::World::Get().activeScene().roots())
    for (auto* ps : root->GetInChildren<engine::ParticleSystem>()) systems.push_back(ps);
  engine::ParticleQuads quads;
  size_t count = 0;
  for (auto _ : state) {
    count = 0;
    for (auto* ps : systems) {
      quads.clear();
      engine::AppendParticleQuads(*ps, {1, 0, 0}, {0, 1, 0}, quads);
      count += quads.vertices.size() / 4;
      benchmark::DoNotOptimize(quads.vertices.data());
    }
  }
  state.counters["quads"] = static_cast<double>(count);
  state.counters["batches"] = static_cast<double>(systems.size());
}
BENCHMARK(BM_QuadsOfABurst)->Unit(benchmark::kMicrosecond);

}  // namespace
