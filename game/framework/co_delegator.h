#pragma once
// The one host of resumable tasks. Tasks run on the boot object, so they survive scene loads and
// end when the host is destroyed.

#include <string_view>

#include "engine/tasks/routine.h"
#include "game/framework/singleton_component.h"

namespace game {

class CoDelegator : public SingletonComponent<CoDelegator> {
 public:
  // Runs the routine's first step at once, inside this call.
  static engine::TaskHandle StartTask(engine::Routine routine);
  static void StopTaskEx(const engine::Routine& routine);
  static void StopTaskEx(engine::TaskHandle handle);
  static void StopTaskEx(std::string_view routineName);
};

}  // namespace game
