#include "game/logic/settings_mgr.h"

#include "game/logic/local_save.h"

namespace game {

bool SettingsMgr::OpenMusic() const { return LocalSave::GetBool(MUSIC_KEY, true); }

void SettingsMgr::SetOpenMusic(bool value) { LocalSave::SetBool(MUSIC_KEY, value); }

bool SettingsMgr::OpenVirate() const { return LocalSave::GetBool(VIRATE_KEY, true); }

void SettingsMgr::SetOpenVirate(bool value) { LocalSave::SetBool(VIRATE_KEY, value); }

}  // namespace game
