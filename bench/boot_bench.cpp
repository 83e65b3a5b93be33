// The start of the game as a player meets it, in a process of its own each time: the headless
// boot to the first in-game frame, and (when a display is there, e.g. under xvfb-run) the
// windowed start to the first in-game frame with the process's peak memory, beside a bare
// window of the same size and context drawing one triangle (bare_window: what the OpenGL ES
// driver and SDL take before the game draws anything). Also counts the shared libraries the
// program loads when it starts. Prints one Markdown table row per measure.
//
//   boot_bench [RUNS]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/fight_run.h"

namespace {

struct Start {
  double seconds = 0;
  long peakKiB = 0;
  bool ok = false;
};

Start RunGame(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::fflush(stdout);
  auto begin = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    if (!std::freopen("/dev/null", "w", stdout)) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  Start s;
  s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  s.peakKiB = usage.ru_maxrss;
  s.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return s;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void Measure(const char* name, const std::vector<std::string>& args, int runs) {
  std::vector<double> times;
  long peak = 0;
  RunGame(args);  // warms the file cache
  for (int i = 0; i < runs; ++i) {
    Start s = RunGame(args);
    if (!s.ok) {
      std::printf("| %s | failed | |\n", name);
      return;
    }
    times.push_back(s.seconds);
    peak = std::max(peak, s.peakKiB);
  }
  std::printf("| %s | %.1f ms | %.1f MiB |\n", name, Median(times) * 1e3, peak / 1024.0);
  std::fflush(stdout);
}

int CountLibraries() {
  int pipes[2];
  if (pipe(pipes) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    dup2(pipes[1], STDOUT_FILENO);
    close(pipes[0]);
    setenv("LD_TRACE_LOADED_OBJECTS", "1", 1);
    execl(SR_GAME_BIN, SR_GAME_BIN, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipes[1]);  // the child was forked with an empty stdout buffer (flushed by Measure)
  int lines = 0;
  char c;
  while (read(pipes[0], &c, 1) == 1)
    if (c == '\n') ++lines;
  close(pipes[0]);
  waitpid(child, nullptr, 0);
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  int frames;
  {
    bench::FightRun probe("scenes/Main");
    frames = probe.Boot();
  }
  if (frames < 0) {
    std::fprintf(stderr, "boot_bench: the game never reached its in-game screen\n");
    return 1;
  }
  std::string data = (std::filesystem::temp_directory_path() / "shieldrush-boot-XXXXXX").string();
  if (!mkdtemp(data.data())) return 1;
  // The frame that shows the in-game screen is frame number `frames`, counted from 0.
  std::string count = std::to_string(frames + 1);
  std::printf("| start | time (median of %d) | peak memory |\n|---|---|---|\n", runs);
  Measure("headless boot to the first in-game frame",
          {SR_GAME_BIN, "--headless", "--frames", count, "--data-dir", data}, runs);
  if (std::getenv("DISPLAY")) {
    Measure("windowed start to the first in-game frame (540x960)",
            {SR_GAME_BIN, "--frames", count, "--data-dir", data}, std::max(1, runs / 3));
    Measure("bare 540x960 OpenGL ES window, one triangle (the driver's share)",
            {SR_BARE_WINDOW_BIN, count}, std::max(1, runs / 3));
  } else
    std::printf("| windowed start | no display (run under xvfb-run) | |\n");
  std::printf("| shared libraries loaded at start | %d | |\n", CountLibraries());
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return 0;
}
