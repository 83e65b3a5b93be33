#pragma once
// The command line of shieldrush. Every flag is one row of a table in app_options.cpp (name, value,
// meaning, reader); --help prints that table.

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
  // --state-hash-every N: the fingerprint after every N-th frame too, to find where two runs part
  long stateHashEvery = 0;
  bool resetSave = false;             // start from an empty store; the old one is moved aside
  bool help = false;                  // --help: print the flags and exit
  std::string scene = "scenes/Main";  // a resource path, once parsed
  std::string inputFile;              // --input FILE: input played from a file, one action per line
  std::vector<std::string> openWindows;  // --open NAME: opened once the in-game screen is up
  // --shots DIR: the folder an input file's screenshot lines save into (none: they save nothing)
  std::string shotsDir;
  bool shotsOverwrite = false;  // --shots-overwrite: those pictures may replace files
  // Record, replay and live reload.
  std::string recordFile;          // --record FILE: what the player does, as an input script
  bool watch = false;              // --watch: reload edited resources while the game runs
  std::vector<std::string> given;  // the flags on the command line, each once
  bool Given(const std::string& flag) const;
  // --stats: one line a second of the frames' cost (engine/inspector/frame_stats.h)
  bool printStats = false;
};

// Parses the arguments (without the program's name); on a bad argument writes a one-line reason
// naming the flag and the value to `error` and returns nullopt.
std::optional<AppOptions> ParseArgs(const std::vector<std::string>& args, std::string& error);
// The same for main()'s argv (argv[0] is the program).
std::optional<AppOptions> ParseArgs(int argc, char** argv, std::string& error);
// The usage line and every flag with its meaning.
std::string Usage();

}  // namespace app
