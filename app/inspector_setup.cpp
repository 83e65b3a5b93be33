/*
 * Adds two panels to the engine's inspector, one listing recent bus messages and one opening and
 * closing game windows. Installation runs once and gives each panel a callback holding its state,
 * which therefore lasts from one draw to the next. Bus lines are collected from the first draw of
 * their panel, while window changes go through the inspector's Defer instead of happening during
 * the draw. Without SR_INSPECTOR the install function is empty, so callers need no condition of
 * their own.
 */
#include "app/inspector_setup.h"

#ifdef SR_INSPECTOR
#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/inspector/inspector.h"
#include "engine/inspector/panel_ui.h"
#include "game/framework/send.h"
#include "game/ui/window_mgr.h"
#endif

namespace app {

#ifdef SR_INSPECTOR
namespace {

// The bus's recent messages, as --trace-bus writes them, from the first time the panel is shown
// (a run that never shows it formats none).
struct BusLines {
  static constexpr size_t kKept = 500;
  std::deque<std::string> lines;
  uint64_t total = 0;
  void Add(const std::string& line) {
    ++total;
    if (lines.size() == kKept) lines.pop_front();
    lines.push_back(line);
  }
};

void DrawBus(engine::PanelUi& ui, const std::shared_ptr<BusLines>& bus) {
  game::Send& send = game::Send::Instance();
  // A watcher already in place is left alone. The callback shares ownership of the lines, so they
  // live as long as it does.
  if (!send.watch) send.watch = [bus](const std::string& line) { bus->Add(line); };
  ui.Text(std::to_string(bus->total) + " messages since the panel was first shown");
  ui.SameLine();
  if (ui.Button("clear")) bus->lines.clear();
  ui.ScrollingLines("bus", bus->lines, bus->total);
}

// The window classes the resource folder has templates for: ui/Win_<Class>.json.
std::vector<std::string> WindowClasses(const std::string& assetsDir) {
  std::vector<std::string> names;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(assetsDir + "/ui", ec)) {
    std::string file = entry.path().filename().string();
    // Win_Shop.json has 13 characters; less 4 in front and 5 behind, "Shop" remains.
    if (file.starts_with("Win_") && file.ends_with(".json"))
      names.push_back(file.substr(4, file.size() - 4 - 5));
  }
  std::sort(names.begin(), names.end());
  return names;
}

void DrawWindows(engine::PanelUi& ui, engine::Inspector& inspector,
                 const std::vector<std::string>& classes, std::string& typed) {
  game::WindowMgr& windows = game::WindowMgr::Instance();
  ui.Heading("open");
  if (windows.openList.empty()) ui.Text("(none)");
  // Closing is deferred with a copy of the name, so this loop's list is not changed under it.
  for (const std::string& name : windows.openList) {
    ui.Text(name);
    ui.SameLine();
    if (ui.Button("close##" + name))
      inspector.Defer([name] { game::WindowMgr::Instance().CloseWindow(name); });
  }
  ui.Separator();
  ui.Heading("open a window by class name");
  if (int i = ui.ButtonRow(classes); i >= 0)
    inspector.Defer([name = classes[i]] { game::WindowMgr::Instance().OpenWindow(name); });
  if (ui.InputLine("class", typed) && !typed.empty()) {
    inspector.Defer([name = typed] { game::WindowMgr::Instance().OpenWindow(name); });
    typed.clear();
  }
}

}  // namespace

void InstallInspector(engine::World& world, const AppOptions&) {
  engine::Inspector* inspector = engine::Inspector::Install(world);
  if (!inspector) return;
  auto bus = std::make_shared<BusLines>();
  inspector->AddPanel("Bus", [bus](engine::PanelUi& ui) { DrawBus(ui, bus); });
  auto classes = WindowClasses(world.options().assetsDir);
  auto typed = std::make_shared<std::string>();
  inspector->AddPanel("Windows", [inspector, classes, typed](engine::PanelUi& ui) {
    DrawWindows(ui, *inspector, classes, *typed);
  });
}
#else
void InstallInspector(engine::World&, const AppOptions&) {}
#endif

}  // namespace app
