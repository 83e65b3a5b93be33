// The page's hooks into the running game (web build only), for the page's console and the
// browser test: the frames run, the hero's place and state, a restart, the music switch (read and
// set through the game's own settings), and the hand-over of the save to another tab.

#include <emscripten.h>

#include <cstdio>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/browser_prefs.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/prefs.h"
#include "game/battle/player_ctrl.h"
#include "game/framework/send.h"
#include "game/logic/settings_mgr.h"

extern "C" {

// Frames finished so far; -1 before the game has a World.
EMSCRIPTEN_KEEPALIVE long shieldrush_frames() {
  engine::World* world = engine::World::TryGet();
  return world ? world->time().frameCount : -1;
}

// "x y z" of the hero (the object "Player"), or "" while there is none.
EMSCRIPTEN_KEEPALIVE const char* shieldrush_hero_position() {
  static char text[96];
  text[0] = '\0';
  engine::World* world = engine::World::TryGet();
  engine::SceneObject* hero = world ? world->FindObject("Player") : nullptr;
  if (hero) {
    engine::Vec3 p = hero->transform().position();
    std::snprintf(text, sizeof text, "%.3f %.3f %.3f", p.x, p.y, p.z);
  }
  return text;
}

// The hero's state (Idle 0, Attack 1, Run 2, Defend 3, Dead 4, Victory 5), or -1 without one.
EMSCRIPTEN_KEEPALIVE int shieldrush_hero_state() {
  game::PlayerCtrl* hero = engine::World::TryGet() ? game::PlayerCtrl::Instance() : nullptr;
  return hero ? static_cast<int>(hero->state) : -1;
}

// Holds the game's frames (1) or lets them run (0), and runs one held frame: a test steps the
// game between its input events, so that a play lands on the frames it was made at.
EMSCRIPTEN_KEEPALIVE void shieldrush_hold_frames(int hold) { engine::FrameLoop::Hold(hold != 0); }

EMSCRIPTEN_KEEPALIVE int shieldrush_step_frame() { return engine::FrameLoop::Step() ? 1 : 0; }

// The level starts over, as its restart button does.
EMSCRIPTEN_KEEPALIVE void shieldrush_restart() {
  game::Args none;
  game::Send::SendMsg(game::SendType::Restart, none);
}

EMSCRIPTEN_KEEPALIVE int shieldrush_music_on() {
  return game::SettingsMgr::Instance().OpenMusic() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void shieldrush_set_music(int on) {
  game::SettingsMgr::Instance().SetOpenMusic(on != 0);
}

// Another tab of the same browser takes the save over: from now on this page's game writes
// nothing (so it grants nothing) and runs no more frames; the page says so and lets go of the
// save's lock.
EMSCRIPTEN_KEEPALIVE void shieldrush_release_save() {
  if (engine::World* world = engine::World::TryGet()) {
    if (auto* store = dynamic_cast<engine::BrowserPrefs*>(&engine::Prefs::Of(*world)))
      store->StopWriting();
  }
  emscripten_pause_main_loop();
}

}  // extern "C"
