#pragma once
// WindowMgr: makes each window from its template ("ui/Win_" + class name) the first time it is
// asked for and keeps it for the run, opens and closes windows by class name, keeps the list of
// open windows in the order they were opened, and closes windows by group. Group 0 is no group;
// in any other group at most one window is open once an open has finished.
//
// While a window whose settings say pausesPlay is open, the game's time stands still (time
// scale 0; windows animate on unscaled time); the scale it had comes back when the last such
// window closes.

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/framework/singleton.h"

namespace engine {
class World;
}

namespace game {

class BaseWindow;

class WindowMgr : public Singleton<WindowMgr> {
 public:
  // Every window made so far, by name; a failed creation is kept as an empty entry.
  std::map<std::string, engine::Ref<BaseWindow>> allList;
  // Windows opened through the manager and not closed since, oldest first.
  std::vector<std::string> openList;

  template <typename T>
  void OpenWindow() {
    OpenWindow(std::string(engine::TypeNameOf<T>()));
  }
  void OpenWindow(const std::string& name);
  template <typename T>
  void CloseWindow() {
    CloseWindow(std::string(engine::TypeNameOf<T>()));
  }
  // Closes the window if it is open, without making it when it was never made.
  template <typename T>
  void CloseIfOpen() {
    std::string name(engine::TypeNameOf<T>());
    if (IsOpen(name)) CloseWindow(name);
  }
  void CloseWindow(const std::string& winName);
  void CloseGroupWindow(int group);
  BaseWindow* GetWindow(const std::string& name);
  BaseWindow* InstantiateWin(const std::string& winName);
  void WinSetParent(BaseWindow& window);

  bool IsOpen(const std::string& name) const;
  // Holds or releases the fight after a window opened or closed.
  void UpdatePause();

  void Init() {}
  void Clear() {}

 private:
  const engine::World* pausedWorld_ = nullptr;  // the World whose time a window holds
  float resumeScale_ = 1;
};

}  // namespace game
