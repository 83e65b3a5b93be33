/*
 * Reads a text script of input actions, plays it into a World frame by frame, and formats actions
 * and headers back into the same text. Parsing splits each line into words, looks the action up in
 * one table, checks its arguments and sorts the result by frame. The constructor then copies the
 * frame times and screen sizes into maps, because these must be known before a frame starts. A
 * caller replaying a recording therefore asks FrameDelta and calls BeginFrame ahead of each Tick,
 * and Input runs the remaining actions once their frame has come. Formatting uses the same table
 * as parsing, which keeps the two in step.
 */
#include "engine/ui/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/input_state.h"
#include "engine/render/null_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

using Kind = InputScript::Action::Kind;

// Splits at any whitespace, so runs of spaces and tabs count as one gap and the carriage return of
// a CRLF line disappears.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The whole text must be the number: "12px" fails although 12 could be read. In that case `out`
// has already been changed, so callers must not use it after a false. from_chars ignores the
// locale and takes neither leading spaces nor a plus sign.
template <typename T>
bool ToNumber(const std::string& s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// A row of the action table. The argument counts leave out the frame and the action word: "5 down
// 10 20 1" has three arguments.
struct KindInfo {
  const char* word;
  Kind kind;
  size_t minArgs, maxArgs;
};

// Searched by word when parsing and by kind when formatting, so a new kind needs its row here. A
// kind with at most one argument gets it stored in the action's name; the pointer kinds take X, Y
// and an optional pointer.
constexpr KindInfo kKinds[] = {
    {"down", Kind::Down, 2, 3},       {"drag", Kind::Drag, 2, 3},
    {"up", Kind::Up, 2, 3},           {"key", Kind::Key, 1, 1},
    {"click", Kind::Click, 1, 1},     {"screenshot", Kind::Screenshot, 1, 1},
    {"open", Kind::Open, 1, 1},       {"close", Kind::Close, 1, 1},
    {"load", Kind::Load, 1, 1},       {"quit", Kind::Quit, 0, 0},
    {"keydown", Kind::KeyDown, 1, 1}, {"keyup", Kind::KeyUp, 1, 1},
    {"focus", Kind::Focus, 1, 1},     {"dt", Kind::Delta, 1, 1},
    {"size", Kind::Size, 1, 1},       {"cancel", Kind::Cancel, 2, 3}};

const KindInfo* KindOf(const std::string& word) {
  for (const KindInfo& k : kKinds)
    if (word == k.word) return &k;
  return nullptr;
}

const KindInfo& InfoOf(Kind kind) {
  for (const KindInfo& k : kKinds)
    if (k.kind == kind) return k;
  // Reached only by a kind that has no row, which would then be written as "down".
  return kKinds[0];
}

constexpr int kMaxPointer = 1000;
constexpr float kMaxDelta = 1;   // seconds, as --fixed-dt
constexpr int kMaxSide = 16384;  // pixels, as --size

bool IsKeyKind(Kind k) { return k == Kind::Key || k == Kind::KeyDown || k == Kind::KeyUp; }
bool IsPointerKind(Kind k) {
  return k == Kind::Down || k == Kind::Drag || k == Kind::Up || k == Kind::Cancel;
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x" and "1x2x3" fail because the
// second part is not a whole number. Both numbers are parsed before the range is tested, so an
// unset `size` is never compared.
bool ParseSize(const std::string& text, glm::ivec2& size) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  return ToNumber(text.substr(0, x), size.x) && ToNumber(text.substr(x + 1), size.y) &&
         size.x >= 1 && size.y >= 1 && size.x <= kMaxSide && size.y <= kMaxSide;
}

// One line without its comment; false with a reason when it does not parse.
bool ParseLine(const std::vector<std::string>& w, InputScript::Action& a, std::string& why) {
  // Stores the reason and returns false, so that each check below can be a single return
  // statement.
  auto fail = [&why](std::string reason) {
    why = std::move(reason);
    return false;
  };
  // w[0] exists because ParseScript skips lines without words.
  if (!ToNumber(w[0], a.frame) || a.frame < 0) return fail("the frame must be a number >= 0");
  if (w.size() < 2) return fail("an action must follow the frame");
  const KindInfo* info = KindOf(w[1]);
  if (!info) return fail("unknown action \"" + w[1] + "\"");
  a.kind = info->kind;
  size_t args = w.size() - 2;
  if (args < info->minArgs || args > info->maxArgs) {
    std::string count = std::to_string(info->minArgs);
    if (info->maxArgs != info->minArgs) count += " or " + std::to_string(info->maxArgs);
    return fail(w[1] + " takes " + count + " argument(s)");
  }
  // The count check above guarantees that w[2] exists here for every kind but quit, whose maximum
  // is 0. The key, focus, dt and size checks below all work from this name.
  if (info->maxArgs == 1) a.name = w[2];
  if (IsKeyKind(a.kind) && (a.key = KeyFromName(a.name)) == Key::Unknown)
    return fail("no key is named \"" + a.name + "\"");
  if (a.kind == Kind::Focus && a.name != "lost" && a.name != "gained")
    return fail("focus takes lost or gained, not " + a.name);
  // Written as a negated range, so that "nan", which from_chars accepts, is refused too: it fails
  // both comparisons.
  if (a.kind == Kind::Delta &&
      !(ToNumber(a.name, a.seconds) && a.seconds >= 0 && a.seconds <= kMaxDelta))
    return fail("dt takes seconds from 0 to 1, not " + a.name);
  if (a.kind == Kind::Size && !ParseSize(a.name, a.size))
    return fail("size takes WxH in pixels, not " + a.name);
  if (!IsPointerKind(a.kind)) return true;
  if (!(ToNumber(w[2], a.point.x) && ToNumber(w[3], a.point.y)))
    return fail(w[1] + " takes a screen point X Y");
  // from_chars reads "inf" and "nan" as floats, so a successful parse alone does not make a usable
  // screen point.
  if (!(std::isfinite(a.point.x) && std::isfinite(a.point.y)))
    return fail(w[1] + " takes finite coordinates, not " + w[2] + " " + w[3]);
  // With only X and Y given, the pointer keeps its default.
  if (args == 3 && !(ToNumber(w[4], a.pointer) && a.pointer >= 0 && a.pointer <= kMaxPointer))
    return fail(w[1] + ": the pointer must be a whole number from 0 to " +
                std::to_string(kMaxPointer) + ", not " + w[4]);
  return true;
}

// "run seed N step S|wall size WxH", each pair optional.
bool ParseHeader(const std::vector<std::string>& w, InputScript::Header& h, std::string& why) {
  auto fail = [&why](std::string reason) {
    why = std::move(reason);
    return false;
  };
  // Set before any pair is read, so a bare "run" is a valid header with every value absent.
  h.present = true;
  // Starts after the word "run" and takes a key and its value at each step. A key given twice
  // keeps its last value.
  for (size_t i = 1; i < w.size(); i += 2) {
    if (i + 1 >= w.size()) return fail("run: " + w[i] + " needs a value");
    const std::string& key = w[i];
    const std::string& value = w[i + 1];
    if (key == "seed") {
      uint64_t seed = 0;
      if (!ToNumber(value, seed)) return fail("run: seed takes a whole number, not " + value);
      h.seed = seed;
    } else if (key == "step") {
      // Stays 0 for "wall", which is how the header tells wall-clock frames from a missing step. A
      // written 0 is refused, so "wall" is the only way to get it.
      float step = 0;
      if (value != "wall" && !(ToNumber(value, step) && step > 0 && step <= kMaxDelta))
        return fail("run: step takes seconds (more than 0, at most 1) or wall, not " + value);
      h.step = step;
    } else if (key == "size") {
      glm::ivec2 size;
      if (!ParseSize(value, size)) return fail("run: size takes WxH in pixels, not " + value);
      h.size = size;
    } else {
      return fail("run: unknown value \"" + key + "\"");
    }
  }
  return true;
}

// The shortest decimal text that reads back as exactly this float (9 digits always do).
std::string NumberText(float value) {
  char buffer[32];
  // Tries 6 digits first and adds one until the text reads back equal. 0.1f stops at once with
  // "0.1", while 1.0f / 3 needs 8 digits, "0.33333334".
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  return buffer;
}

}  // namespace

// Gives the actions alone: the header and the number of a cut line are dropped.
std::optional<std::vector<InputScript::Action>> InputScript::Parse(std::string_view text,
                                                                   std::string& error) {
  auto script = ParseScript(text, error);
  if (!script) return std::nullopt;
  return std::move(script->actions);
}

// The first bad line refuses the whole script, with its line number in the error. Only the cut
// last line of a recording is left out instead.
std::optional<InputScript::Script> InputScript::ParseScript(std::string_view text,
                                                            std::string& error) {
  Script script;
  std::istringstream in{std::string(text)};
  // The recorder ends every line it writes: a last line without its line feed was cut short.
  const bool unterminated = !text.empty() && text.back() != '\n';
  // Blank and comment lines are counted too, so the number matches what an editor shows.
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // Without a '#', find gives npos and substr takes the whole line.
    std::vector<std::string> words = Words(std::string_view(line).substr(0, line.find('#')));
    if (words.empty()) continue;
    // eof is set here only when getline reached the end of the text without a line feed, so this
    // can only be the last line. It is dropped even if it would parse: "9 dt 0.01" may be the
    // start of "9 dt 0.0166". A script without a header may end without a line feed and keeps its
    // last line.
    if (unterminated && in.eof() && script.header.present && words[0] != "run") {
      script.cutLine = number;
      break;
    }
    std::string why;
    if (words[0] == "run") {
      if (script.header.present || !script.actions.empty())
        why = "the run header comes once, before the first action";
      else if (ParseHeader(words, script.header, why))
        continue;
      // Reached by a misplaced header and by one that does not parse; a good header has already
      // gone on to the next line.
      error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
    Action a;
    a.line = number;
    if (!ParseLine(words, a, why)) {
      error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
    script.actions.push_back(std::move(a));
  }
  // Input walks the actions with a single index, so they must be in frame order. The sort has to
  // be stable: a press and a release in the same frame must keep the order they have in the file.
  std::stable_sort(script.actions.begin(), script.actions.end(),
                   [](const Action& x, const Action& y) { return x.frame < y.frame; });
  return script;
}

std::optional<InputScript::Script> InputScript::Read(const std::string& file, std::string& error) {
  std::error_code ec;
  // The error_code form does not throw. A missing file passes both checks below and is reported
  // when the open fails.
  auto status = std::filesystem::status(file, ec);
  if (std::filesystem::is_directory(status)) {
    error = file + " is a folder, not an input file";
    return std::nullopt;
  }
  // A FIFO would block the start for ever and a device (/dev/zero) never ends: only a regular
  // file is read, and no more of it than an input file may hold.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = file + " is not a regular file (a FIFO, a device or a socket); give an input file";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the input file " + file;
    return std::nullopt;
  }
  std::string text;
  char chunk[64 * 1024];
  // The last, short read fails the stream but still reports its bytes through gcount, so they are
  // appended; the next read gives 0 and ends the loop. The size is tested before each chunk, so
  // the text passes the limit by one chunk at most.
  while (text.size() <= kMaxFileBytes && in.read(chunk, sizeof chunk).gcount() > 0)
    text.append(chunk, static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxFileBytes) {
    error = file + " is larger than " + std::to_string(kMaxFileBytes >> 20) +
            " MB, more than an input file may hold";
    return std::nullopt;
  }
  auto script = ParseScript(text, error);
  if (!script) {
    error = file + ": " + error;
    return script;
  }
  if (script->cutLine > 0)
    Log::Warning("input: " + file + ": line " + std::to_string(script->cutLine) +
                 " is cut short (the recording ends inside it); it is left out");
  return script;
}

// The inverse of ParseLine, without a line feed, which the caller adds. A press in frame 2 at
// (270.25, 480.125) by pointer 1 becomes "2 down 270.25 480.125 1"; pointer 0 is left off.
std::string InputScript::Format(const Action& a) {
  std::string line = std::to_string(a.frame) + " " + InfoOf(a.kind).word;
  if (IsPointerKind(a.kind)) {
    line += " " + NumberText(a.point.x) + " " + NumberText(a.point.y);
    if (a.pointer != 0) line += " " + std::to_string(a.pointer);
  } else if (IsKeyKind(a.kind)) {
    line += " " + std::string(KeyName(a.key));
  } else if (a.kind == Kind::Delta) {
    line += " " + NumberText(a.seconds);
  } else if (a.kind == Kind::Size) {
    line += " " + std::to_string(a.size.x) + "x" + std::to_string(a.size.y);
  } else if (a.kind != Kind::Quit) {
    line += " " + a.name;
  }
  return line;
}

// Writes only the values that are set. Seed 9, step 0 and size 540 by 960 give "run seed 9 step
// wall size 540x960".
std::string InputScript::Format(const Header& h) {
  std::string line = "run";
  if (h.seed) line += " seed " + std::to_string(*h.seed);
  if (h.step) line += " step " + (*h.step > 0 ? NumberText(*h.step) : std::string("wall"));
  if (h.size) line += " size " + std::to_string(h.size->x) + "x" + std::to_string(h.size->y);
  return line;
}

// Returns nullptr with the reason in `error` when the file cannot be read or parsed, and then
// installs nothing.
InputScript* InputScript::Install(World& world, const std::string& file, std::string& error) {
  auto script = Read(file, error);
  return script ? Install(world, std::move(*script)) : nullptr;
}

// The World owns the installed script; the pointer returned is only for the caller's use.
InputScript* InputScript::Install(World& world, Script script) {
  return world.Install(
      std::make_unique<InputScript>(world, std::move(script.actions), script.header));
}

InputScript::InputScript(World& world, std::vector<Action> actions)
    : InputScript(world, std::move(actions), Header()) {}

InputScript::InputScript(World& world, std::vector<Action> actions, Header header)
    : world_(world), actions_(std::move(actions)), header_(header) {
  // Reads the member, since the parameter has been moved from. When a frame has two dt or two size
  // lines, the later one wins.
  for (const Action& a : actions_) {
    if (a.kind == Kind::Delta) deltas_[a.frame] = a.seconds;
    if (a.kind == Kind::Size) sizes_[a.frame] = a.size;
  }
  // Only a script with a run header gets a last frame. Every kind of action counts, so a recording
  // that ends in frames without events is still played to its final dt line.
  if (header_.present)
    for (const Action& a : actions_) lastFrame_ = std::max(lastFrame_, a.frame);
}

// Empty when the frame has no dt line; the caller then has to choose the time itself.
std::optional<float> InputScript::FrameDelta(long frame) const {
  auto it = deltas_.find(frame);
  if (it == deltas_.end()) return std::nullopt;
  return it->second;
}

void InputScript::BeginFrame(long frame) {
  auto it = sizes_.find(frame);
  if (it == sizes_.end()) return;
  // A window keeps the size its desktop gives it; only a headless screen follows the play.
  if (auto* screen = dynamic_cast<NullRenderer*>(world_.System<Renderer>()))
    screen->SetScreenSize(Vec2(it->second));
}

void InputScript::Input(World&) {
  // next_ is the first action not yet run. Actions of frames still to come stay in place until a
  // later call.
  long frame = world_.time().frameCount;
  // Actions of frames already past (a script installed late) run now, in order.
  while (next_ < actions_.size() && actions_[next_].frame <= frame) Run(actions_[next_++]);
}

// Events go in through Push, as game input, and not as device input, so a recorder listening to
// the devices does not write them down again.
void InputScript::Run(const Action& a) {
  InputState& input = InputState::Of(world_);
  switch (a.kind) {
    case Kind::Down:
      input.Push(InputEvent::Pointer(InputEventType::PointerDown, a.point, a.pointer));
      break;
    case Kind::Drag:
      input.Push(InputEvent::Pointer(InputEventType::PointerMove, a.point, a.pointer));
      break;
    case Kind::Up:
      input.Push(InputEvent::Pointer(InputEventType::PointerUp, a.point, a.pointer));
      break;
    case Kind::Cancel:
      input.Push(InputEvent::Pointer(InputEventType::PointerCancel, a.point, a.pointer));
      break;
    // Press and release are both pushed in the same frame; a key held over several frames needs
    // keydown and keyup lines.
    case Kind::Key:
      input.Push(InputEvent::KeyEvent(InputEventType::KeyDown, a.key));
      input.Push(InputEvent::KeyEvent(InputEventType::KeyUp, a.key));
      break;
    case Kind::KeyDown:
    case Kind::KeyUp:
      input.Push(InputEvent::KeyEvent(
          a.kind == Kind::KeyDown ? InputEventType::KeyDown : InputEventType::KeyUp, a.key));
      break;
    case Kind::Focus:
      input.Push(
          {.type = a.name == "lost" ? InputEventType::FocusLost : InputEventType::FocusGained});
      break;
    case Kind::Delta:
    case Kind::Size:
      break;  // taken before the frame (FrameDelta, BeginFrame)
    case Kind::Click:
      if (!Click(a.name)) {
        // Written on the stack: a long run whose script clicks a hidden button every round
        // makes no heap call for the line.
        char line[192];
        // The name is cut at 120 characters. With the fixed text and a line number of up to 11
        // characters the message stays below 170, within the buffer.
        std::snprintf(line, sizeof line, "input: line %d: no visible button named %.*s", a.line,
                      static_cast<int>(std::min<size_t>(a.name.size(), 120)), a.name.data());
        Log::Error(line);
      }
      break;
    case Kind::Screenshot:
      if (screenshot)
        screenshot(a.name);
      else
        Log::Warning("input: no picture to save for " + a.name + " (no renderer)");
      break;
    case Kind::Open:
    case Kind::Close: {
      // A reference, so the chosen callback is tested and called in place without being copied.
      auto& act = a.kind == Kind::Open ? openWindow : closeWindow;
      if (act)
        act(a.name);
      else
        Log::Warning("input: line " + std::to_string(a.line) + ": no windows to open or close");
      break;
    }
    case Kind::Load:
      if (loadScene)
        loadScene(a.name);
      else
        Log::Warning("input: line " + std::to_string(a.line) + ": no scene loader for " + a.name);
      break;
    case Kind::Quit:
      // Quit is only an event here: later actions of the same frame still run.
      input.Push({.type = InputEventType::Quit});
      break;
  }
}

// Finds a button by its object's name and clicks it through pointer events; false when no live
// button on a screen canvas has that name.
bool InputScript::Click(const std::string& button) {
  UiSystem::Of(world_).DrawOrder(canvases_);
  // The topmost button of that name wins, as a finger would find it.
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
    // The centre found below is turned into window pixels by the canvas scale alone, which does
    // not hold for a canvas placed in the world.
    if ((*it)->space != CanvasSpace::Screen) continue;
    // The visitor holds one pointer, so the walk's function keeps it without a heap block.
    struct Search {
      const std::string& name;
      const Canvas& canvas;
      bool found = false;
      Vec2 centre{0};
    } search{button, **it};
    // The walk is not stopped at a match: each further one overwrites the centre, so within a
    // canvas the last button visited wins.
    UiSystem::Walk(**it, [s = &search](SceneObject& o, const UiBox& box, float) {
      if (o.name() != s->name) return;
      Button* b = o.Get<Button>();
      // Tests only that the button is live. One with `clickable` off is still found and pressed.
      if (!b || !b->isActiveAndEnabled()) return;
      s->found = true;
      // The box is in canvas units and input events are in pixels: at a scale factor of 2, (270,
      // 480) becomes (540, 960).
      s->centre = s->canvas.ToScreen(box.center());
    });
    if (!search.found) continue;
    InputState& input = InputState::Of(world_);
    // The button's Click is not called directly. The press and release take the same path as a
    // player's, so whatever handles the pointer at that point receives them.
    input.Push(InputEvent::Pointer(InputEventType::PointerDown, search.centre));
    input.Push(InputEvent::Pointer(InputEventType::PointerUp, search.centre));
    return true;
  }
  return false;
}

}  // namespace engine
