#pragma once
// Runs the game: the World with the engine and the game installed, the first scene, the frame
// loop. Returns the process exit status.

#include "app/app_options.h"

namespace app {

int RunGame(const AppOptions& options);

}  // namespace app
