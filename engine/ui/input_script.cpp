#include "engine/ui/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/input_state.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

using Kind = InputScript::Action::Kind;

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

template <typename T>
bool ToNumber(const std::string& s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool KindOf(const std::string& word, Kind& kind, size_t& args) {
  static const std::pair<const char*, std::pair<Kind, size_t>> kKinds[] = {
      {"down", {Kind::Down, 2}}, {"drag", {Kind::Drag, 2}},   {"up", {Kind::Up, 2}},
      {"key", {Kind::Key, 1}},   {"click", {Kind::Click, 1}}, {"screenshot", {Kind::Screenshot, 1}},
      {"open", {Kind::Open, 1}}, {"close", {Kind::Close, 1}}, {"load", {Kind::Load, 1}},
      {"quit", {Kind::Quit, 0}}};
  for (auto& [name, k] : kKinds)
    if (word == name) {
      kind = k.first;
      args = k.second;
      return true;
    }
  return false;
}

// One line without its comment; false with a reason when it does not parse.
bool ParseLine(const std::vector<std::string>& w, InputScript::Action& a, std::string& why) {
  auto fail = [&why](std::string reason) {
    why = std::move(reason);
    return false;
  };
  size_t args = 0;
  if (!ToNumber(w[0], a.frame) || a.frame < 0) return fail("the frame must be a number >= 0");
  if (w.size() < 2) return fail("an action must follow the frame");
  if (!KindOf(w[1], a.kind, args)) return fail("unknown action \"" + w[1] + "\"");
  if (w.size() != args + 2) return fail(w[1] + " takes " + std::to_string(args) + " argument(s)");
  if (args == 1) a.name = w[2];
  if (a.kind == Kind::Key && (a.key = KeyFromName(a.name)) == Key::Unknown)
    return fail("no key is named \"" + a.name + "\"");
  if (args == 2 && !(ToNumber(w[2], a.point.x) && ToNumber(w[3], a.point.y)))
    return fail(w[1] + " takes a screen point X Y");
  if (args == 2 && !(std::isfinite(a.point.x) && std::isfinite(a.point.y)))
    return fail(w[1] + " takes finite coordinates, not " + w[2] + " " + w[3]);
  return true;
}

}  // namespace

std::optional<std::vector<InputScript::Action>> InputScript::Parse(std::string_view text,
                                                                   std::string& error) {
  std::vector<Action> actions;
  std::istringstream in{std::string(text)};
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    std::vector<std::string> words = Words(std::string_view(line).substr(0, line.find('#')));
    if (words.empty()) continue;
    Action a;
    a.line = number;
    std::string why;
    if (!ParseLine(words, a, why)) {
      error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
    actions.push_back(std::move(a));
  }
  std::stable_sort(actions.begin(), actions.end(),
                   [](const Action& x, const Action& y) { return x.frame < y.frame; });
  return actions;
}

InputScript* InputScript::Install(World& world, const std::string& file, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    error = file + " is a folder, not an input file";
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the input file " + file;
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto actions = Parse(text.str(), error);
  if (!actions) {
    error = file + ": " + error;
    return nullptr;
  }
  return world.Install(std::make_unique<InputScript>(world, std::move(*actions)));
}

InputScript::InputScript(World& world, std::vector<Action> actions)
    : world_(world), actions_(std::move(actions)) {}

void InputScript::Input(World&) {
  long frame = world_.time().frameCount;
  // Actions of frames already past (a script installed late) run now, in order.
  while (next_ < actions_.size() && actions_[next_].frame <= frame) Run(actions_[next_++]);
}

void InputScript::Run(const Action& a) {
  InputState& input = InputState::Of(world_);
  switch (a.kind) {
    case Kind::Down:
      input.Push(InputEvent::Pointer(InputEventType::PointerDown, a.point));
      break;
    case Kind::Drag:
      input.Push(InputEvent::Pointer(InputEventType::PointerMove, a.point));
      break;
    case Kind::Up:
      input.Push(InputEvent::Pointer(InputEventType::PointerUp, a.point));
      break;
    case Kind::Key:
      input.Push(InputEvent::KeyEvent(InputEventType::KeyDown, a.key));
      input.Push(InputEvent::KeyEvent(InputEventType::KeyUp, a.key));
      break;
    case Kind::Click:
      ClickButton(a);
      break;
    case Kind::Screenshot:
      if (screenshot)
        screenshot(a.name);
      else
        Log::Warning("input: no picture to save for " + a.name + " (no renderer)");
      break;
    case Kind::Open:
    case Kind::Close: {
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
      input.Push({.type = InputEventType::Quit});
      break;
  }
}

void InputScript::ClickButton(const Action& a) {
  std::vector<Canvas*> canvases = UiSystem::Of(world_).DrawOrder();
  // The topmost button of that name wins, as a finger would find it.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    if ((*it)->space != CanvasSpace::Screen) continue;
    bool found = false;
    Vec2 centre;
    UiSystem::Walk(**it, [&](SceneObject& o, const UiBox& box, float) {
      if (o.name() != a.name) return;
      Button* b = o.Get<Button>();
      if (!b || !b->isActiveAndEnabled()) return;
      found = true;
      centre = (*it)->ToScreen(box.center());
    });
    if (!found) continue;
    InputState& input = InputState::Of(world_);
    input.Push(InputEvent::Pointer(InputEventType::PointerDown, centre));
    input.Push(InputEvent::Pointer(InputEventType::PointerUp, centre));
    return;
  }
  Log::Error("input: line " + std::to_string(a.line) + ": no visible button named " + a.name);
}

}  // namespace engine
