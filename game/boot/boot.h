#pragma once
// The game's boot and its states, above every other game module.
//
//   Launch          the boot object's component: services, tables, first screen      launch.h
//   GameState       the game's states; each decides the open screen              game_state.h
//   GameStateMgr    switches the state: closes the windows, opens the next   game_state_mgr.h
//   LoadSceneMgr    loads a scene at once or as a task, then switches state  load_scene_mgr.h
//   RegisterFrameworkComponents   the boot's and the framework's component types
//                                                                      framework_components.h

#include "game/boot/framework_components.h"
#include "game/boot/game_state_mgr.h"
#include "game/boot/launch.h"
#include "game/boot/load_scene_mgr.h"
