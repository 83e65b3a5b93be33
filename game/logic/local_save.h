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
//
// Every setter answers whether the value was stored; a caller changes nothing and grants nothing
// when it was not (the store has logged why). Commit stores a batch of values as one: a sign-in,
// or a task's completion with the unlocks it brings, is all there after a kill or not at all.

#include <string>
#include <string_view>

#include "engine/platform/prefs.h"
#include "game/refdata/enum_table.h"

namespace game {

class LocalSave {
 public:
  static bool DeleteAll();
  static float GetFloat(std::string_view key, float defaultValue);
  static bool SetFloat(std::string_view key, float value);
  static int GetInt(std::string_view key, int defaultValue);
  static bool SetInt(std::string_view key, int value);
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static bool SetString(std::string_view key, std::string_view value);
  static bool GetBool(std::string_view key, bool defaultValue);
  static bool SetBool(std::string_view key, bool value);
  static bool HasKey(std::string_view key);
  // All of the batch is stored, or (false) none of it.
  static bool Commit(const engine::PrefsBatch& batch);
  // A boolean in a batch, by the same convention.
  static void SetBool(engine::PrefsBatch& batch, std::string_view key, bool value) {
    batch.SetInt(key, value ? 1 : 0);
  }

  // Keyed by the member's name ("BestScore").
  template <TableEnum E>
  static int GetInt(E key, int defaultValue) {
    return GetInt(EnumText(key), defaultValue);
  }
  template <TableEnum E>
  static bool SetInt(E key, int value) {
    return SetInt(EnumText(key), value);
  }

  // A fixed prefix followed by the id in plain decimal: ("UnLockItemId", 0) is "UnLockItemId0".
  static std::string ComposedKey(std::string_view prefix, int id);

 private:
  static engine::Prefs& Store();
};

}  // namespace game
