#pragma once
// LocalSave: the game's facade over the preference store of the current World. It passes the
// store's operations through and adds two conventions: booleans are the integers 1 and 0 (only
// an exact 1 reads true), and a table enum used as a key is keyed by its member's name.
//
// Every key the game keeps, its kind, and its value when absent:
//   "Gold"                 int   0      CurrencyMgr
//   "Grade"                int   1      GradeMgr
//   "BestScore"            int   0      ScoreMgr; also the counter of best-score tasks
//   "SignInDay"            int   0      SignMgr; also the counter of sign-in tasks
//   "GradeNum", "GameTimes", "ReliveTimes", "Nothing"
//                          int   0      TaskMgr.TaskValueChange (task counters)
//   "OpenMusic"            bool  true   SettingsMgr
//   "OpenVirate"           bool  true   SettingsMgr
//   "UseItemID"            int   0      ShopMgr: the item in use
//   "UnLockItemId" + id    bool  false  ShopItemInfo: unlocked
//   "NewItemId" + id       bool  true   ShopItemInfo: new (nothing writes it)
//   "TaskComplete" + id    bool  false  TaskInfo: completed
//   "LastSignedTime"       text  yesterday, "YYYY-MM-DD 00:00:00"   SignMgr
// Experience, the current score and the item, task and sign-in lists are not kept.

#include <string>
#include <string_view>

#include "game/refdata/enum_table.h"

namespace engine {
class Prefs;
}

namespace game {

class LocalSave {
 public:
  static void DeleteAll();
  static float GetFloat(std::string_view key, float defaultValue);
  static void SetFloat(std::string_view key, float value);
  static int GetInt(std::string_view key, int defaultValue);
  static void SetInt(std::string_view key, int value);
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static void SetString(std::string_view key, std::string_view value);
  static bool GetBool(std::string_view key, bool defaultValue);
  static void SetBool(std::string_view key, bool value);
  static bool HasKey(std::string_view key);

  // Keyed by the member's name ("BestScore").
  template <TableEnum E>
  static int GetInt(E key, int defaultValue) {
    return GetInt(EnumText(key), defaultValue);
  }
  template <TableEnum E>
  static void SetInt(E key, int value) {
    SetInt(EnumText(key), value);
  }

  // A fixed prefix followed by the id in plain decimal: ("UnLockItemId", 0) is "UnLockItemId0".
  static std::string ComposedKey(std::string_view prefix, int id);

 private:
  static engine::Prefs& Store();
};

}  // namespace game
