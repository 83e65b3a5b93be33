#pragma once
// SettingsMgr: the music and vibration switches, read from and written to the store at every
// access ("OpenMusic", "OpenVirate"; both on when never set).

#include <string>

#include "game/framework/singleton.h"

namespace game {

class SettingsMgr : public Singleton<SettingsMgr> {
 public:
  const std::string MUSIC_KEY = "OpenMusic";
  const std::string VIRATE_KEY = "OpenVirate";

  void Init() {}
  void Clear() {}

  bool OpenMusic() const;
  // Each answers whether the switch was stored.
  bool SetOpenMusic(bool value);
  bool OpenVirate() const;
  bool SetOpenVirate(bool value);
};

}  // namespace game
