#pragma once
// The in-game inspector of a windowed desktop run (F1), with the game's own panels: the bus's
// recent messages and the windows (open ones, and a button to open each window class). Builds
// without the inspector (the browser's) and headless runs get none.

#include "app/app_options.h"

namespace engine {
class World;
}

namespace app {

void InstallInspector(engine::World& world, const AppOptions& options);

}  // namespace app
