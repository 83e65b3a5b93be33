// The CPU a level's load costs, step by step, on the shipped level and on the generated levels
// of 10, 100, 1,000 and 10,000 enemies (as many crates): the headless World with the game installed,
// the scene's objects built and their creation hooks run (LoadScene), then the frames up to the
// first in-game frame (the first frame's starts, the pools filled, the level's reserve). Each
// case runs in a process of its own and leaves without tearing its scene down, so the table is
// the load alone. The last column is the whole divided by the objects: flat when the load is
// linear in the level.
//
//   load_bench [--only TEXT] [--runs K]
//     --only TEXT  the cases whose name or scene holds TEXT
//     --runs K     loads each case K times (each in a fresh process) and keeps the fastest; the
//                  10,000-enemy level, seconds a load, once

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/game_components.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/object_builder.h"
#include "engine/testing/stage.h"
#include "game/boot/game_state_mgr.h"

namespace {

struct Case {
  const char* name;
  const char* scene;
  int mostRuns = 1 << 30;
};

const Case kCases[] = {
    {"shipped level", "scenes/Main"},
    {"10 enemies, 10 crates", "scenes/Generated10"},
    {"100 enemies, 100 crates", "scenes/Generated100"},
    {"1,000 enemies, 1,000 crates", "scenes/Generated1000"},
    {"10,000 enemies, 10,000 crates", "scenes/Generated10000", 1},
};

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

size_t CountObjects(const engine::SceneObject& o) {
  size_t n = 1;
  for (auto& ch : o.children()) n += CountObjects(*ch);
  return n;
}

struct Steps {
  double world = 0, scene = 0, boot = 0;
  int bootFrames = 0;
  size_t objects = 0;
  bool ok = false;
};

Steps LoadOnce(const Case& c) {
  Steps s;
  double t0 = CpuSeconds();
  // Left to the process's exit: the scene's teardown is no part of its load.
  auto* stage = new engine::Stage(engine::Stage::Options{
      .extraAssetDirs = {SR_GENERATED_ASSETS}, .seed = 3, .setup = [](engine::World& w) {
        app::RegisterGameComponents(engine::ComponentRegistry::Of(w));
      }});
  double t1 = CpuSeconds();
  if (!engine::LoadScene(stage->world(), c.scene)) return s;
  double t2 = CpuSeconds();
  while (game::GameStateMgr::Instance().curState != game::GameState::Main) {
    if (++s.bootFrames > 600) return s;
    stage->Tick();
  }
  double t3 = CpuSeconds();
  for (engine::Scene* scene : stage->world().scenes())
    for (auto& root : scene->roots()) s.objects += CountObjects(*root);
  s = {t1 - t0, t2 - t1, t3 - t2, s.bootFrames, s.objects, true};
  return s;
}

// One load in a child process; its figures come back through a pipe.
bool LoadInChild(const Case& c, Steps& out) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::fflush(stdout);
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    Steps s = LoadOnce(c);
    ssize_t written = write(fds[1], &s, sizeof s);
    _exit(written == static_cast<ssize_t>(sizeof s) ? 0 : 1);
  }
  close(fds[1]);
  bool ok = child > 0 && read(fds[0], &out, sizeof out) == static_cast<ssize_t>(sizeof out);
  close(fds[0]);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  return ok && out.ok;
}

}  // namespace

int main(int argc, char** argv) {
  const char* only = nullptr;
  int runs = 3;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--only") == 0)
      only = argv[++i];
    else if (std::strcmp(argv[i], "--runs") == 0)
      runs = std::max(1, std::atoi(argv[++i]));
  }
  std::printf(
      "| case | objects | World and game set up | scene built and created | frames to the first "
      "in-game frame | load and boot (CPU) | per object |\n|---|---|---|---|---|---|---|\n");
  for (const Case& c : kCases) {
    if (only && !std::strstr(c.name, only) && !std::strstr(c.scene, only)) continue;
    Steps best;
    bool any = false;
    for (int r = 0; r < std::min(runs, c.mostRuns); ++r) {
      Steps s;
      if (!LoadInChild(c, s)) continue;
      if (!any || s.world + s.scene + s.boot < best.world + best.scene + best.boot) best = s;
      any = true;
    }
    if (!any) {
      std::printf("| %s | scene %s did not boot | | | | | |\n", c.name, c.scene);
      continue;
    }
    double total = best.world + best.scene + best.boot;
    std::printf("| %s | %zu | %.1f ms | %.1f ms | %.1f ms (%d) | %.1f ms | %.2f µs |\n", c.name,
                best.objects, best.world * 1e3, best.scene * 1e3, best.boot * 1e3, best.bootFrames,
                total * 1e3, total * 1e6 / static_cast<double>(best.objects));
    std::fflush(stdout);
  }
  return 0;
}
