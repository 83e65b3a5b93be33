#include "app/app_options.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>

#include "engine/core/wall_clock.h"
#include "game/logic/sign_date.h"

namespace app {
namespace {

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/shieldrush";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/shieldrush";
  return ".shieldrush";
}

long ToLong(const std::string& flag, const std::string& v) {
  size_t used = 0;
  long n = std::stol(v, &used);
  if (used != v.size()) throw std::invalid_argument(flag + " expects a whole number, not " + v);
  return n;
}

float ToFloat(const std::string& flag, const std::string& v) {
  size_t used = 0;
  float f = std::stof(v, &used);
  if (used != v.size() || !(f > 0)) throw std::invalid_argument(flag + " expects seconds > 0");
  return f;
}

// "540x960": whole positive numbers of desktop points.
void ToSize(const std::string& v, int& width, int& height) {
  auto isWhole = [](const std::string& part) {
    return !part.empty() && part.size() <= 5 &&
           part.find_first_not_of("0123456789") == std::string::npos && std::stoi(part) > 0;
  };
  auto x = v.find('x');
  std::string w = v.substr(0, x), h = x == std::string::npos ? "" : v.substr(x + 1);
  if (!isWhole(w) || !isWhole(h))
    throw std::invalid_argument("--size expects WIDTHxHEIGHT, such as 540x960, not " + v);
  width = std::stoi(w);
  height = std::stoi(h);
}

// "2026-12-24": the calendar date this run sees, as whole days from the real one.
int ToDayShift(const std::string& v) {
  std::optional<game::SignDate::Date> date = game::SignDate::Parse(v + " 00:00:00");
  if (!date) throw std::invalid_argument("--today expects a date YYYY-MM-DD, not " + v);
  return engine::WallClock::DaysFromToday(*date);
}

}  // namespace

std::string Usage() {
  return "usage: shieldrush [--headless] [--frames N] [--seed N] [--assets DIR] [--data-dir DIR]\n"
         "                  [--fixed-dt S] [--trace-bus] [--state-hash] [--reset-save] [--scene "
         "PATH]\n"
         "                  [--size WxH] [--screenshot FILE] [--at-frame N] [--input FILE]\n"
         "                  [--open WINDOW]... [--today YYYY-MM-DD]\n";
}

std::optional<AppOptions> ParseArgs(int argc, char** argv, std::string& error) {
  AppOptions o;
  o.world.assetsDir = SR_SOURCE_ASSETS;
  o.world.extraAssetDirs = {SR_GENERATED_ASSETS};
  o.world.dataDir = DefaultDataDir();
  o.world.headless = false;

  bool atFrameGiven = false;
  using Handler = std::function<void(const std::string&)>;
  const std::map<std::string, Handler> withValue = {
      {"--frames", [&](const std::string& v) { o.frames = ToLong("--frames", v); }},
      {"--seed", [&](const std::string& v) { o.world.seed = ToLong("--seed", v); }},
      {"--assets", [&](const std::string& v) { o.world.assetsDir = v; }},
      {"--scene", [&](const std::string& v) { o.scene = v; }},
      {"--input", [&](const std::string& v) { o.inputFile = v; }},
      {"--open", [&](const std::string& v) { o.openWindows.push_back(v); }},
      {"--today", [&](const std::string& v) { o.world.dayShift = ToDayShift(v); }},
      {"--data-dir", [&](const std::string& v) { o.world.dataDir = v; }},
      {"--fixed-dt", [&](const std::string& v) { o.world.fixedDt = ToFloat("--fixed-dt", v); }},
      {"--size",
       [&](const std::string& v) { ToSize(v, o.world.windowWidth, o.world.windowHeight); }},
      {"--screenshot", [&](const std::string& v) { o.world.screenshotFile = v; }},
      {"--at-frame",
       [&](const std::string& v) {
         o.world.screenshotFrame = ToLong("--at-frame", v);
         atFrameGiven = true;
       }},
  };
  const std::map<std::string, std::function<void()>> flags = {
      {"--headless", [&] { o.world.headless = true; }},
      {"--trace-bus", [&] { o.traceBus = true; }},
      {"--state-hash", [&] { o.printStateHash = true; }},
      {"--reset-save", [&] { o.resetSave = true; }},
  };
  try {
    for (int i = 1; i < argc; ++i) {
      std::string arg = argv[i];
      if (auto f = flags.find(arg); f != flags.end()) {
        f->second();
        continue;
      }
      auto h = withValue.find(arg);
      if (h == withValue.end()) throw std::invalid_argument("unknown argument " + arg);
      if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
      h->second(argv[++i]);
    }
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
  // A screenshot without a frame is of the last frame of a bounded run.
  if (!atFrameGiven && o.frames > 0) o.world.screenshotFrame = o.frames - 1;
  return o;
}

}  // namespace app
