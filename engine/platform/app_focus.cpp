#include "engine/platform/app_focus.h"

#include <algorithm>
#include <memory>

#include "engine/core/world.h"

namespace engine {

AppFocus& AppFocus::Of(World& world) {
  if (auto* focus = world.System<AppFocus>()) return *focus;
  return *world.Install(std::make_unique<AppFocus>());
}

void AppFocus::Report(bool hasFocus) {
  if (hasFocus == hasFocus_) return;
  hasFocus_ = hasFocus;
  // A listener may come or go while it is told; this change goes to those listening now.
  std::vector<Entry> listeners = listeners_;
  for (auto& entry : listeners) entry.listener(hasFocus);
}

int AppFocus::Listen(Listener listener) {
  listeners_.push_back({nextId_, std::move(listener)});
  return nextId_++;
}

void AppFocus::Unlisten(int id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

}  // namespace engine
