#include "app/app_options.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>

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

}  // namespace

std::string Usage() {
  return "usage: shieldrush [--headless] [--frames N] [--seed N] [--assets DIR] [--data-dir DIR]\n"
         "                  [--fixed-dt S] [--trace-bus]\n";
}

std::optional<AppOptions> ParseArgs(int argc, char** argv, std::string& error) {
  AppOptions o;
  o.world.assetsDir = SR_SOURCE_ASSETS;
  o.world.extraAssetDirs = {SR_GENERATED_ASSETS};
  o.world.dataDir = DefaultDataDir();
  o.world.headless = false;

  using Handler = std::function<void(const std::string&)>;
  const std::map<std::string, Handler> withValue = {
      {"--frames", [&](const std::string& v) { o.frames = ToLong("--frames", v); }},
      {"--seed", [&](const std::string& v) { o.world.seed = ToLong("--seed", v); }},
      {"--assets", [&](const std::string& v) { o.world.assetsDir = v; }},
      {"--data-dir", [&](const std::string& v) { o.world.dataDir = v; }},
      {"--fixed-dt", [&](const std::string& v) { o.world.fixedDt = ToFloat("--fixed-dt", v); }},
  };
  const std::map<std::string, std::function<void()>> flags = {
      {"--headless", [&] { o.world.headless = true; }},
      {"--trace-bus", [&] { o.traceBus = true; }},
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
  return o;
}

}  // namespace app
