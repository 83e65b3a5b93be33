#pragma once
// AppFocus: whether the app has the user's focus, and who hears when that changes. The window
// layer reports focus changes from its platform events; headless runs never lose focus.

#include <functional>
#include <vector>

#include "engine/core/world_system.h"

namespace engine {

class World;

class AppFocus : public WorldSystem {
 public:
  using Listener = std::function<void(bool hasFocus)>;

  // The World's focus state, installed on first use.
  static AppFocus& Of(World& world);

  bool hasFocus() const { return hasFocus_; }
  // From the platform layer. Listeners hear only real changes, in the order they were added.
  void Report(bool hasFocus);
  // Returns an id for Unlisten.
  int Listen(Listener listener);
  void Unlisten(int id);

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  bool hasFocus_ = true;
  int nextId_ = 1;
  std::vector<Entry> listeners_;
};

}  // namespace engine
