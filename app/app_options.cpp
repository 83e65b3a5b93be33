/*
 * Turns the command line into an AppOptions, or into a one-line reason for refusing it. One static
 * table of flags drives both parsing and the help text: ParseArgs looks up each argument, settles
 * its value and hands it to the row's reader, which writes into the options. Readers and checks
 * refuse a bad value by throwing, and ParseArgs turns the exception into its error string. The
 * scene, the windows and the default screenshot frame are settled only after the whole list is
 * read, because they depend on other flags that may come later.
 */
#include "app/app_options.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "app/flag_values.h"
#include "engine/core/wall_clock.h"
#include "game/logic/sign_date.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Larger than any display, small enough for a GL framebuffer and a screenshot in memory.
constexpr int kMaxWindowSide = 16384;
constexpr long kMaxFrames = 2147483647;  // a year at 60 frames a second; long is 32 bits on the web

std::string DefaultDataDir() {
  // An empty variable counts as unset; used as it is, it would give "/shieldrush" at the root of
  // the file system.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/shieldrush";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/shieldrush";
  // With neither variable the folder is relative, so it depends on where the program is started.
  return ".shieldrush";
}

// The dates the clock can be moved to: it counts nanoseconds in 64 bits, which reach from 1677
// to 2262; a date outside would wrap around (9999-12-31 would be stored as 1816-03-29).
constexpr int kFirstYear = 1678;
// Both bounds are the outermost whole years inside the clock's range, so ToDayShift needs to
// compare only the year, not month and day.
constexpr int kLastYear = 2261;

// "2026-12-24": the calendar date this run sees, as whole days from the real one.
int ToDayShift(const std::string& flag, const std::string& v) {
  // The time is appended because Parse reads a date together with a time. A day missing from the
  // calendar, such as 2026-02-30, gives no date and is refused here.
  std::optional<game::SignDate::Date> date = game::SignDate::Parse(v + " 00:00:00");
  if (!date) throw std::invalid_argument(flag + ": \"" + v + "\" is not a date YYYY-MM-DD");
  // This check has to come before DaysFromToday, so that a date beyond the clock's range never
  // enters its arithmetic.
  int year = static_cast<int>(date->year());
  if (year < kFirstYear || year > kLastYear)
    throw std::invalid_argument(flag + ": \"" + v + "\" is out of range (" +
                                std::to_string(kFirstYear) + "-01-01 to " +
                                std::to_string(kLastYear) + "-12-31)");
  return engine::WallClock::DaysFromToday(*date);
}

// A folder flag given the empty text ('') names no folder at all.
std::string Folder(const std::string& flag, const std::string& v) {
  if (v.empty()) throw std::invalid_argument(flag + ": needs a folder, not the empty text");
  return v;
}

// One row of the table. ParseArgs uses `value` to decide whether an argument must follow, Usage
// prints it as the placeholder.
struct Flag {
  const char* name;
  const char* value;  // nullptr: the flag takes no value
  const char* meaning;
  // Gets the flag's name for its messages, without any "=value" part, and an empty value when the
  // flag takes none. It refuses a value by throwing.
  std::function<void(AppOptions&, const std::string& flag, const std::string& value)> read;
};

using flag_values::Seconds;
using flag_values::WholeNumber;

// Built at the first call and never changed afterwards, so the pointers FindFlag returns stay
// valid. The order of the rows is the order of the help text.
const std::vector<Flag>& Flags() {
  static const std::vector<Flag> kFlags = {
      {"--headless", nullptr, "no window, no GL, no audio device; frames are simulated",
       [](AppOptions& o, auto&, auto&) { o.world.headless = true; }},
      {"--frames", "N", "quit after N frames (N >= 0)",
       [](AppOptions& o, auto& f, auto& v) { o.frames = WholeNumber(f, v, 0, kMaxFrames); }},
      {"--seed", "N", "seed of the random generator (any 64-bit unsigned number)",
       [](AppOptions& o, auto& f, auto& v) { o.world.seed = flag_values::Unsigned64(f, v); }},
      {"--assets", "DIR", "resource folder (default: assets/ of this tree)",
       [](AppOptions& o, auto& f, auto& v) { o.world.assetsDir = Folder(f, v); }},
      {"--data-dir", "DIR", "saves, logs and reports (default $XDG_DATA_HOME/shieldrush)",
       [](AppOptions& o, auto& f, auto& v) { o.world.dataDir = Folder(f, v); }},
      {"--fixed-dt", "S", "every frame advances by exactly S seconds, 0 < S <= 1",
       [](AppOptions& o, auto& f, auto& v) { o.world.fixedDt = Seconds(f, v, 1); }},
      {"--trace-bus", nullptr,
       "log every message sent on the game's bus, and each sound, vibration and shot",
       [](AppOptions& o, auto&, auto&) { o.traceBus = true; }},
      {"--state-hash", nullptr, "print a fingerprint of the final state",
       [](AppOptions& o, auto&, auto&) { o.printStateHash = true; }},
      {"--state-hash-every", "N", "print the fingerprint after every N-th frame (N >= 1) too",
       [](AppOptions& o, auto& f, auto& v) {
         // The lower bound of 1 keeps 0, the field's default, for a run without this flag.
         o.stateHashEvery = WholeNumber(f, v, 1, kMaxFrames);
       }},
      {"--reset-save", nullptr, "start from an empty save; the old one is moved aside",
       [](AppOptions& o, auto&, auto&) { o.resetSave = true; }},
      {"--size", "WxH", "window size in pixels (default 540x960)",
       [](AppOptions& o, auto& f, auto& v) {
         // Fills both sides at once: 300x400 sets the width to 300 and the height to 400.
         flag_values::Size(f, v, kMaxWindowSide, o.world.windowWidth, o.world.windowHeight);
       }},
      {"--screenshot", "FILE", "write a frame as PNG (the last of a --frames run)",
       [](AppOptions& o, auto&, auto& v) { o.world.screenshotFile = v; }},
      {"--at-frame", "N", "the frame --screenshot writes (N >= 0)",
       [](AppOptions& o, auto& f, auto& v) {
         // Frames count from 0, so 0 names the first one and is a valid value here.
         o.world.screenshotFrame = WholeNumber(f, v, 0, kMaxFrames);
       }},
      {"--input", "FILE", "play input from a file, one action per line",
       [](AppOptions& o, auto&, auto& v) { o.inputFile = v; }},
      {"--shots", "DIR", "the folder where --input's screenshot lines save (without it: none)",
       [](AppOptions& o, auto& f, auto& v) { o.shotsDir = Folder(f, v); }},
      {"--shots-overwrite", nullptr, "let those pictures replace files already in that folder",
       [](AppOptions& o, auto&, auto&) { o.shotsOverwrite = true; }},
      {"--scene", "PATH", "first scene: a resource path (scenes/Figures) or its .json file",
       [](AppOptions& o, auto&, auto& v) { o.scene = v; }},
      {"--open", "WINDOW", "open this window once the in-game screen is up (may repeat)",
       [](AppOptions& o, auto&, auto& v) { o.openWindows.push_back(v); }},
      {"--today", "YYYY-MM-DD", "the calendar date this run sees",
       [](AppOptions& o, auto& f, auto& v) { o.world.dayShift = ToDayShift(f, v); }},
      // Record, replay and live reload.
      {"--record", "FILE", "write what the player does to FILE, an input file that replays it",
       [](AppOptions& o, auto&, auto& v) { o.recordFile = v; }},
      {"--watch", nullptr, "reload tables, templates, scenes and settings.json when edited",
       [](AppOptions& o, auto&, auto&) { o.watch = true; }},
      // The frames' cost, for testers and benchmarks alike.
      {"--stats", nullptr,
       "log one line a second: fps, CPU per frame phase, draw calls, allocations",
       [](AppOptions& o, auto&, auto&) { o.printStats = true; }},
      {"--help", nullptr, "print this and exit",
       [](AppOptions& o, auto&, auto&) { o.help = true; }},
  };
  return kFlags;
}

// Only the full name matches: "--frame" does not find "--frames". An unknown name gives nullptr.
const Flag* FindFlag(const std::string& name) {
  for (const Flag& f : Flags())
    if (name == f.name) return &f;
  return nullptr;
}

// The folders a scene may come from: the resource folder, then generated assets.
std::vector<std::string> AssetRoots(const AppOptions& o) {
  // The order matters: ResolveScene takes the first root that fits and names the first one in its
  // message.
  std::vector<std::string> roots;
  if (!o.world.assetsDir.empty()) roots.push_back(o.world.assetsDir);
  for (auto& extra : o.world.extraAssetDirs) roots.push_back(extra);
  return roots;
}

// "scenes/Figures" stays as it is; "assets/scenes/Figures.json", a file inside a resource folder,
// becomes its resource path. Anything else is refused, naming what was tried.
std::string ResolveScene(const AppOptions& o, const std::string& value) {
  std::vector<std::string> roots = AssetRoots(o);
  std::error_code ec;
  // The extension alone decides between the two forms: with ".json" the value is a file on disk,
  // without it a resource path.
  if (fs::path(value).extension() == ".json") {
    // Both this path and each root are made absolute and freed of "..", "." and links, because the
    // comparison below works on the text of the paths alone.
    fs::path file = fs::weakly_canonical(fs::absolute(value, ec), ec);
    if (!fs::is_regular_file(file, ec))
      throw std::invalid_argument("--scene: no file " + file.string());
    for (const std::string& root : roots) {
      fs::path base = fs::weakly_canonical(fs::absolute(root, ec), ec);
      // For a file in the folder this gives, say, "scenes/Figures.json"; for one outside it starts
      // with "..", and it is empty when the two paths cannot be related.
      fs::path inside = file.lexically_relative(base);
      if (inside.empty() || *inside.begin() == "..") continue;
      // Drops ".json" and writes forward slashes, which leaves "scenes/Figures".
      return inside.replace_extension().generic_string();
    }
    throw std::invalid_argument("--scene: " + file.string() +
                                " is not inside the resource folder " +
                                (roots.empty() ? "" : roots.front()));
  }
  fs::path relative(value);
  // An absolute value must be refused, since joining it to a root below would discard the root.
  bool safe = !value.empty() && relative.is_relative();
  // Looks at whole path parts, so "a/../b" is refused while a name that merely contains two dots
  // passes.
  for (const auto& part : relative) safe = safe && part != "..";
  if (!safe)
    throw std::invalid_argument("--scene: \"" + value +
                                "\" is neither a resource path (scenes/Main) nor a .json file");
  std::string tried;
  for (const std::string& root : roots) {
    // The extension is appended as text, so a dot in the name survives: "scenes/a.b" is looked up
    // as "scenes/a.b.json".
    fs::path file = fs::path(root) / (value + ".json");
    if (fs::is_regular_file(file, ec)) return value;
    tried += (tried.empty() ? "" : ", ") + file.string();
  }
  throw std::invalid_argument("--scene: no scene \"" + value + "\" (tried " + tried + ")");
}

// The windows --open can open: a template "ui/Win_" + NAME in a resource folder.
std::vector<std::string> WindowNames(const AppOptions& o) {
  std::vector<std::string> names;
  for (const std::string& root : AssetRoots(o)) {
    std::error_code ec;
    // The error code keeps a root without a "ui" folder from throwing; such a root just adds no
    // names.
    for (fs::directory_iterator it(fs::path(root) / "ui", ec), end; !ec && it != end;
         it.increment(ec)) {
      std::string file = it->path().filename().string();
      // Takes off the 4 characters of "Win_" and the 5 of ".json": "Win_ShopWindow.json" has 19,
      // so 10 are kept, "ShopWindow". The two parts cannot overlap, so the size is at least 9 and
      // the subtraction cannot wrap.
      if (file.starts_with("Win_") && file.ends_with(".json"))
        names.push_back(file.substr(4, file.size() - 9));
    }
  }
  // Sorting brings together names found in several roots, as std::unique drops only neighbours. It
  // also makes the list in the error message independent of directory order.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// A window of --open is checked before the start: a name that is no window is a bad flag.
void CheckWindows(const AppOptions& o) {
  // Without --open the folders are not read at all.
  if (o.openWindows.empty()) return;
  std::vector<std::string> known = WindowNames(o);
  for (const std::string& name : o.openWindows) {
    // The name is compared with the names found and never joined to a path, so "../Win_ShopWindow"
    // matches nothing.
    if (std::find(known.begin(), known.end(), name) != known.end()) continue;
    std::string list;
    for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
    throw std::invalid_argument(
        "--open: no window is named \"" + name + "\" (" +
        (list.empty() ? "the resource folder has none" : "windows: " + list) + ")");
  }
}

}  // namespace

// Expects the name with its dashes and without a value: after "--size=300x400", Given("--size") is
// true.
bool AppOptions::Given(const std::string& flag) const {
  return std::find(given.begin(), given.end(), flag) != given.end();
}

std::string Usage() {
  std::string text = "usage: shieldrush [FLAGS]\n";
  for (const Flag& f : Flags()) {
    std::string left = std::string("  ") + f.name + (f.value ? std::string(" ") + f.value : "");
    // Pads the left column to 22 characters but leaves at least two spaces: "  --seed N" grows
    // from 10 to 22, while "  --state-hash-every N" is 22 already and becomes 24, which moves its
    // meaning two columns right.
    left.resize(std::max<size_t>(left.size() + 2, 22), ' ');
    text += left + f.meaning + "\n";
  }
  return text;
}

std::optional<AppOptions> ParseArgs(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  // The defaults go in before the loop, so that a flag simply overwrites them.
  o.world.assetsDir = SR_SOURCE_ASSETS;
  o.world.extraAssetDirs = {SR_GENERATED_ASSETS};
  o.world.dataDir = DefaultDataDir();
  o.world.headless = false;

  // Tells an explicit frame from the field's default. Without --at-frame the end of this function
  // picks the last frame, so --frames 5 gives 4; an explicit 0 must stay 0.
  bool atFrameGiven = false;
  // Only a scene from the command line is looked up on disk; the default is taken as it stands.
  bool sceneGiven = false;
  try {
    for (size_t i = 0; i < args.size(); ++i) {
      std::string name = args[i], value;
      bool inline_value = false;
      // Splits at the first '=', so the value itself may contain more of them. "--frames=" counts
      // as a given, empty value, and the reader judges it.
      if (auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
        value = name.substr(eq + 1);
        name.resize(eq);
        inline_value = true;
      }
      const Flag* flag = FindFlag(name);
      if (!flag) throw std::invalid_argument("unknown argument " + args[i]);
      if (!flag->value && inline_value) throw std::invalid_argument(name + " takes no value");
      if (flag->value && !inline_value) {
        if (i + 1 >= args.size())
          throw std::invalid_argument(name + " needs a value " + flag->value);
        // Takes the next argument whatever it looks like, and steps past it. So "-5" reaches the
        // reader, and "--frames --headless" is refused for its value.
        value = args[++i];
      }
      // A repeated flag runs its reader again: the last value wins, except for --open, which
      // collects them.
      flag->read(o, name, value);
      if (!o.Given(name)) o.given.push_back(name);
      atFrameGiven = atFrameGiven || name == "--at-frame";
      sceneGiven = sceneGiven || name == "--scene";
    }
    // Has to wait for the end of the loop, because an --assets after --scene changes the roots
    // that are searched.
    if (sceneGiven) o.scene = ResolveScene(o, o.scene);
    CheckWindows(o);
    // A recording holds the player's input alone; a replay plays the input file itself.
    if (!o.recordFile.empty() && !o.inputFile.empty())
      throw std::invalid_argument("--record and --input cannot be used together");
  } catch (const std::exception& e) {
    // The only place that writes `error`; a successful parse leaves it untouched. The options read
    // so far are dropped.
    error = e.what();
    return std::nullopt;
  }
  // A screenshot without a frame is of the last frame of a bounded run.
  if (!atFrameGiven && o.frames > 0) o.world.screenshotFrame = o.frames - 1;
  return o;
}

std::optional<AppOptions> ParseArgs(int argc, char** argv, std::string& error) {
  std::vector<std::string> args;
  // Starts at 1 to skip the program's name; with an argc of 0 or 1 the list is empty.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseArgs(args, error);
}

}  // namespace app
