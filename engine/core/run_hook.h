#pragma once
// Runs one hook of a component. A fault inside it is logged with the component's type and the
// hook's name, and never ends the frame: game faults must not stop the game.

#include <exception>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace engine {

template <typename F>
void RunHook(Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(c.TypeName() + "." + hook + " failed: " + e.what());
  }
}

}  // namespace engine
