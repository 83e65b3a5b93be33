/*
 * Gives a message type's name from a table ordered by value, or its number when the table has no
 * entry.
 */
#include "game/framework/send_type.h"

#include <string>

namespace game {

std::string SendTypeName(SendType type) {
  static constexpr std::string_view kNames[] = {
      "TimeUpdate",    "LoadingProgress",   "SignChane",      "GradeChange",     "ExpChange",
      "GoldChange",    "ScoreChange",       "RoleChange",     "SignDayChange",   "TryUnLockItem",
      "UnLockItemSuccess", "UseItemChange", "TaskComplete",   "TaskValueChange", "CtrlDown",
      "CtrlUp",        "CtrlDrag",          "HPMove",         "HitPlayer",       "HitShield",
      "LevelComplete", "Restart"};
  int v = static_cast<int>(type);
  // Values start at 1 and indexes at 0: GoldChange is 6 and reads entry 5, while 0 and 23 come
  // back as digits.
  if (v >= 1 && v <= static_cast<int>(std::size(kNames))) return std::string(kNames[v - 1]);
  return std::to_string(v);
}

}  // namespace game
