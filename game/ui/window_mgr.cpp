/*
 * Opens and closes windows by name, going through GetWindow, which builds a window on the first
 * request and afterwards answers from allList. OpenWindow and CloseWindow update openList before
 * they call the window's DoOpen or DoClose, so hooks run from there see the new list. UpdatePause
 * turns the open windows' pausesPlay settings into the World's time scale.
 */
#include "game/ui/window_mgr.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/assets/object_builder.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/framework/local_asset_mgr.h"
#include "game/ui/base_window.h"
#include "game/ui/ui_root_two_d.h"

namespace game {

void WindowMgr::OpenWindow(const std::string& name) {
  BaseWindow* window = GetWindow(name);
  if (!window) {
    engine::Log::Error("open window fail window is null " + name);
    return;
  }
  if (window->hasOpen) return;
  int group = window->windowInfo()->group;
  // Runs before the new name joins openList, so the group's earlier window is closed first and the
  // new one is not touched.
  if (group != 0) CloseGroupWindow(group);
  openList.push_back(name);
  // Drawn above the other windows of its layer.
  window->object().SetAsLastSibling();
  window->DoOpen();
}

void WindowMgr::CloseWindow(const std::string& winName) {
  BaseWindow* window = GetWindow(winName);
  if (!window) {
    engine::Log::Error("open window fail window is null " + winName);
    return;
  }
  if (!window->hasOpen) return;
  auto it = std::find(openList.begin(), openList.end(), winName);
  if (it != openList.end()) openList.erase(it);
  window->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
  // Closing changes the list; walk a copy.
  std::vector<std::string> names = openList;
  for (const std::string& name : names) {
    BaseWindow* window = GetWindow(name);
    if (window && window->windowInfo()->group == group) window->CloseWindow();
  }
}

BaseWindow* WindowMgr::GetWindow(const std::string& name) {
  auto it = allList.find(name);
  if (it != allList.end()) return it->second.get();
  BaseWindow* window = InstantiateWin(name);
  // A null result is stored too, so a failed creation is tried once and later calls get nullptr
  // straight away.
  allList[name] = window;
  return window;
}

BaseWindow* WindowMgr::InstantiateWin(const std::string& winName) {
  const engine::Asset* templ = LocalAssetMgr::Instance().Load_UI(winName);
  if (!templ) {
    engine::Log::Error(fmt::format("无法获得窗口{0}资源！", winName));
    return nullptr;
  }
  engine::SceneObject* o = engine::Instantiate(engine::World::Get(), *templ);
  o->SetName("Win_" + winName);
  o->SetActive(false);
  BaseWindow* window = o->Get<BaseWindow>();
  if (!window) {
    engine::Log::Error("预制上没有挂对应的脚本:" + winName);
    return nullptr;
  }
  WinSetParent(*window);
  return window;
}

void WindowMgr::WinSetParent(BaseWindow& window) {
  UIRootTwoD* root = UIRootTwoD::Instance();
  if (!root) {
    // Without a UI root the window stays where it was made, outside every canvas.
    engine::Log::Error("WinSetParent: no UI root for " + window.windowName());
    return;
  }
  root->SortWindow(window.transform(), window.windowInfo()->windowType);
}

bool WindowMgr::IsOpen(const std::string& name) const {
  return std::find(openList.begin(), openList.end(), name) != openList.end();
}

void WindowMgr::UpdatePause() {
  bool hold = false;
  for (auto& [name, window] : allList)
    if (window && window->hasOpen && window->windowInfo()->pausesPlay) hold = true;
  engine::World& world = engine::World::Get();
  engine::Time& time = world.time();
  // Compared with the current World, so a hold taken in an earlier World does not count in this
  // one.
  bool paused = pausedWorld_ == &world;
  // Only a change saves or restores the scale. From scale 1, the first pausing window stores 1 and
  // sets 0; a second one changes nothing, since storing again would keep 0 and time would stay
  // still after both closed.
  if (hold && !paused) {
    resumeScale_ = time.timeScale;
    time.timeScale = 0;
    pausedWorld_ = &world;
  } else if (!hold && paused) {
    time.timeScale = resumeScale_;
    pausedWorld_ = nullptr;
  }
}

}  // namespace game
