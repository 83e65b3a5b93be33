#pragma once
// The command line of shieldrush.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace app {

struct AppOptions {
  engine::WorldOptions world;
  long frames = -1;  // quit after this many frames; -1 runs until the window closes
  bool traceBus = false;
  bool printStateHash = false;  // --state-hash: print the World's fingerprint at the end
  bool resetSave = false;       // start from an empty store; the old one is moved aside
  std::string scene = "scenes/Main";
  std::string inputFile;  // --input FILE: input played from a file, one action per line
  std::vector<std::string> openWindows;  // --open NAME: opened once the in-game screen is up
};

// Parses argv; on a bad argument writes a one-line reason to `error` and returns nullopt.
std::optional<AppOptions> ParseArgs(int argc, char** argv, std::string& error);
std::string Usage();

}  // namespace app
