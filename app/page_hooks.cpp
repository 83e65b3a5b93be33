// The page's hooks into the running game (web build only), for the page's console and the
// browser test: the frames run, the hero's place, and the music switch, read and set through
// the game's own settings.

#include <emscripten.h>

#include <cstdio>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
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

EMSCRIPTEN_KEEPALIVE int shieldrush_music_on() {
  return game::SettingsMgr::Instance().OpenMusic() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void shieldrush_set_music(int on) {
  game::SettingsMgr::Instance().SetOpenMusic(on != 0);
}

}  // extern "C"
