#pragma once
// Test support.
//
//   Stage       a headless World with the engine installed, ticked with a fixed step,   stage.h
//               pointer input at screen points, every log line captured
//   TempAssets  a throwaway resource folder that starts with the game's settings        temp_assets.h

#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"
