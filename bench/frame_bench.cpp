// CPU per frame of a scripted fight (bench/fight_run.h) on the shipped level and on the levels
// the level generator makes at build time (10, 100, 1,000 and 10,000 enemies, as many crates),
// and the heap allocations a frame makes once warm.
//
// Each case boots its scene, then times the fight's first N frames and its first 100·N frames
// in CPU time; the difference divided by the 99·N frames between is the cost of a frame, with
// the boot and the first frames' warm-up taken out. Allocations are counted over the second
// half of the 100·N frames, once the pools have grown to what the fight needs. Prints one
// Markdown table row per case.
//
//   frame_bench [--only TEXT] [--scale K] [--hash] [--phases]
//     --only TEXT  the cases whose name or scene holds TEXT; the 10,000-enemy level runs only
//                  when named so (--only 10,000: a minute or more)
//     --scale K    divides every N (quick runs)
//     --phases     prints under each row the frame's phases (World::Tick's own clock), averaged
//                  over frames N..100·N: where a change of the frame's cost went
//     --hash       prints each case's final state hash under its row: a change that must not
//                  alter the game compares them before and after; the play hash leaves the
//                  object pool out, for a change that only fills the pool at another size

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/alloc_counter.h"
#include "bench/fight_run.h"

namespace {

struct Case {
  const char* name;
  const char* scene;
  long n;
  bool onlyWhenNamed = false;  // minutes long: run by --only alone
};

const Case kCases[] = {
    {"shipped level", "scenes/Main", 60},
    {"10 enemies, 10 crates", "scenes/Generated10", 60},
    {"100 enemies, 100 crates", "scenes/Generated100", 20},
    {"1,000 enemies, 1,000 crates", "scenes/Generated1000", 4},
    {"10,000 enemies, 10,000 crates", "scenes/Generated10000", 4, true},
};

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

struct Options {
  long scale = 1;
  bool hash = false;
  bool phases = false;
};

void Run(const Case& c, const Options& options) {
  const long scale = options.scale;
  long n = std::max(1L, c.n / scale);
  double loadStart = CpuSeconds();
  bench::FightRun run(c.scene);
  int bootFrames = run.Boot();
  double loaded = CpuSeconds() - loadStart;
  if (bootFrames < 0) {
    std::printf("| %s | scene %s did not boot | | | | | |\n", c.name, c.scene);
    return;
  }
  double start = CpuSeconds();
  for (long f = 0; f < n; ++f) run.Frame();
  double atN = CpuSeconds() - start;
  std::array<double, engine::kFramePhaseCount> phases{};
  auto frame = [&] {
    run.Frame();
    const engine::FrameTimings& t = run.lastFrameTimings();
    for (size_t p = 0; p < phases.size(); ++p) phases[p] += t.seconds[p];
  };
  for (long f = n; f < 50 * n; ++f) frame();
  uint64_t allocsAt50N = bench::AllocationCount();
  for (long f = 50 * n; f < 100 * n; ++f) frame();
  double at100N = CpuSeconds() - start;
  uint64_t allocs = bench::AllocationCount() - allocsAt50N;
  double perFrame = (at100N - atN) / (99.0 * n);
  std::printf("| %s | %zu | %.2f s | %ld | %.1f ms | %.1f ms | %.1f µs | %.2f |\n", c.name,
              run.objectCount(), loaded, n, atN * 1e3, at100N * 1e3, perFrame * 1e6,
              static_cast<double>(allocs) / (50.0 * n));
  if (options.phases) {
    std::printf("phases of %s (µs a frame):", c.name);
    for (size_t p = 0; p < phases.size(); ++p)
      std::printf(" %s %.1f",
                  std::string(engine::FramePhaseName(static_cast<engine::FramePhase>(p))).c_str(),
                  phases[p] / (99.0 * n) * 1e6);
    std::printf("\n");
  }
  if (options.hash)
    std::printf("state hash of %s: %016llx (play, without the pool: %016llx)\n", c.name,
                static_cast<unsigned long long>(run.stateHash()),
                static_cast<unsigned long long>(run.playHash()));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const char* only = nullptr;
  Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--hash") == 0) options.hash = true;
    if (std::strcmp(argv[i], "--phases") == 0) options.phases = true;
    if (i + 1 >= argc) continue;
    if (std::strcmp(argv[i], "--only") == 0)
      only = argv[++i];
    else if (std::strcmp(argv[i], "--scale") == 0)
      options.scale = std::max(1L, std::atol(argv[++i]));
  }
  std::printf(
      "| case | objects | load and boot (CPU) | N | frames 0..N | frames 0..100·N | "
      "CPU per frame | heap allocations per frame |\n|---|---|---|---|---|---|---|---|\n");
  for (const Case& c : kCases) {
    if (only ? !std::strstr(c.name, only) && !std::strstr(c.scene, only) : c.onlyWhenNamed)
      continue;
    // Each case in a process of its own: the game's managers live as long as the process.
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
      Run(c, options);
      std::fflush(stdout);
      _exit(0);
    }
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
  }
  return 0;
}
