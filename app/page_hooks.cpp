// The page's hooks into the running game (web build only), for the page's console and the
// browser test: the music switch, read and set through the game's own settings.

#include <emscripten.h>

#include "game/logic/settings_mgr.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE int shieldrush_music_on() {
  return game::SettingsMgr::Instance().OpenMusic() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void shieldrush_set_music(int on) {
  game::SettingsMgr::Instance().SetOpenMusic(on != 0);
}

}  // extern "C"
