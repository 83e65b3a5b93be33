#pragma once
// The bus's message types.

#include <cstdint>
#include <string_view>

namespace game {

enum class SendType : int32_t {
  TimeUpdate = 1,
  LoadingProgress = 2,
  SignChane = 3,
  GradeChange = 4,
  ExpChange = 5,
  GoldChange = 6,
  ScoreChange = 7,
  RoleChange = 8,
  SignDayChange = 9,
  TryUnLockItem = 10,
  UnLockItemSuccess = 11,
  UseItemChange = 12,
  TaskComplete = 13,
  TaskValueChange = 14,
  CtrlDown = 15,
  CtrlUp = 16,
  CtrlDrag = 17,
  HPMove = 18,
  HitPlayer = 19,
  HitShield = 20,
  LevelComplete = 21,
  Restart = 22,
};

// The member's name, or the number in decimal for a value outside the enumeration.
std::string SendTypeName(SendType type);

}  // namespace game
