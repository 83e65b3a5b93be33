// The start of the game as a player meets it, in a process of its own each time: the headless
// boot to the first in-game frame, and (when a display is there, e.g. under xvfb-run) the
// windowed start to the first in-game frame with the process's peak memory, beside a bare
// window of the same size and context drawing one triangle (bare_window: what the OpenGL ES
// driver and SDL take before the game draws anything). Also counts the shared libraries the
// program loads when it starts. Prints one Markdown table row per measure.
//
// With a display it also plays a scripted fight in the window (app/plays/shield.txt at 30 frames
// a second, the inspector hidden) with --stats and prints a second table from the game's own
// stats lines: heap allocations and CPU per frame once the first seconds have warmed the
// pools and caches.
//
//   boot_bench [RUNS]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// One --stats line: "stats: fps F | ms ... = cpu C | present P | draws D | allocs A".
struct StatsLine {
  double cpuMs = 0, draws = 0, allocations = 0;
};

bool ParseStats(const std::string& line, StatsLine& out) {
  if (line.find("stats: fps") == std::string::npos) return false;
  auto after = [&](const char* key, double& value) {
    size_t at = line.find(key);
    return at != std::string::npos &&
           std::sscanf(line.c_str() + at + std::strlen(key), "%lf", &value) == 1;
  };
  return after("= cpu ", out.cpuMs) && after("| draws ", out.draws) &&
         after("| allocs ", out.allocations);
}

// The game's stdout, line by line, from a run of `args`; false when it did not end well.
bool RunForOutput(std::vector<std::string> args, std::vector<std::string>& lines) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipes[2];
  if (pipe(pipes) != 0) return false;
  std::fflush(stdout);
  pid_t child = fork();
  if (child == 0) {
    dup2(pipes[1], STDOUT_FILENO);
    close(pipes[0]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipes[1]);
  std::string line;
  char c;
  while (read(pipes[0], &c, 1) == 1) {
    if (c != '\n') {
      line += c;
      continue;
    }
    lines.push_back(line);
    line.clear();
  }
  close(pipes[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Seconds 1..kWarmSeconds of the fight fill the pools (bullets, effects), the glyph atlas and
// the kept draw buffers; the frames after them are the steady frames a phone plays.
constexpr size_t kWarmSeconds = 3;

void MeasureWindowedFight(const std::string& data) {
  std::printf(
      "| windowed frame of a scripted fight (540x960, 30 frames a second) "
      "| heap allocations per frame | CPU per frame | draw calls |\n|---|---|---|---|\n");
  std::vector<std::string> out;
  bool ok = RunForOutput({SR_GAME_BIN, "--stats", "--fixed-dt", "0.0333333", "--input",
                          SR_PLAYS_DIR "/shield.txt", "--data-dir", data},
                         out);
  std::vector<StatsLine> seconds;
  for (const std::string& line : out)
    if (StatsLine s; ParseStats(line, s)) seconds.push_back(s);
  // The last line is a part of a second, ended by the play's quit.
  if (!ok || seconds.size() < kWarmSeconds + 2) {
    std::printf("| shield held through volleys | failed | | |\n");
    return;
  }
  seconds.pop_back();
  StatsLine mean, worst;
  size_t n = 0;
  for (size_t i = kWarmSeconds; i < seconds.size(); ++i, ++n) {
    mean.cpuMs += seconds[i].cpuMs;
    mean.draws += seconds[i].draws;
    mean.allocations += seconds[i].allocations;
    worst.allocations = std::max(worst.allocations, seconds[i].allocations);
  }
  std::printf("| shield held through volleys, seconds %zu-%zu (mean) | %.2f | %.2f ms | %.0f |\n",
              kWarmSeconds + 1, seconds.size(), mean.allocations / n, mean.cpuMs / n,
              mean.draws / n);
  std::printf("| the same, worst second | %.2f | | |\n", worst.allocations);
  std::fflush(stdout);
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
  if (std::getenv("DISPLAY")) {
    std::printf("\n");
    MeasureWindowedFight(data);
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return 0;
}
