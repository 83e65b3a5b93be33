/*
 * Holds no copy of either switch, so a value written straight to the store shows at the next read,
 * and setting one sends no message.
 */
#include "game/logic/settings_mgr.h"

#include "game/logic/local_save.h"

namespace game {

bool SettingsMgr::OpenMusic() const { return LocalSave::GetBool(MUSIC_KEY, true); }

bool SettingsMgr::SetOpenMusic(bool value) { return LocalSave::SetBool(MUSIC_KEY, value); }

bool SettingsMgr::OpenVirate() const { return LocalSave::GetBool(VIRATE_KEY, true); }

bool SettingsMgr::SetOpenVirate(bool value) { return LocalSave::SetBool(VIRATE_KEY, value); }

}  // namespace game
