/*
 * Defines the keys by which messages are sent and handlers registered, and pairs each key with its
 * text. NamesOf supplies the pairs as an engine name table, and SendTypeName asks the engine for
 * the text of a value. Traces use that text, so a change of spelling in the table changes what the
 * trace lines say.
 */
#pragma once
// The bus's message types.

#include <cstdint>
#include <string>

#include "engine/core/enum_table.h"

namespace game {

// The values run from 1 to 22 without a gap. Zero is no member, so a zero-initialised SendType
// stands for no message and reads as "0". Keep the run unbroken: a lookup by value minus 1 depends
// on it, and a member inserted in the middle would shift the names after it.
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

// The parameter has no name because only its type matters: it selects this overload among the
// enums' NamesOf functions. A new member needs a row here as well, with the text spelled like the
// member.
constexpr auto NamesOf(SendType) {
  return engine::MakeEnumNames<SendType>("SendType",
                                         {{"TimeUpdate", SendType::TimeUpdate},
                                          {"LoadingProgress", SendType::LoadingProgress},
                                          {"SignChane", SendType::SignChane},
                                          {"GradeChange", SendType::GradeChange},
                                          {"ExpChange", SendType::ExpChange},
                                          {"GoldChange", SendType::GoldChange},
                                          {"ScoreChange", SendType::ScoreChange},
                                          {"RoleChange", SendType::RoleChange},
                                          {"SignDayChange", SendType::SignDayChange},
                                          {"TryUnLockItem", SendType::TryUnLockItem},
                                          {"UnLockItemSuccess", SendType::UnLockItemSuccess},
                                          {"UseItemChange", SendType::UseItemChange},
                                          {"TaskComplete", SendType::TaskComplete},
                                          {"TaskValueChange", SendType::TaskValueChange},
                                          {"CtrlDown", SendType::CtrlDown},
                                          {"CtrlUp", SendType::CtrlUp},
                                          {"CtrlDrag", SendType::CtrlDrag},
                                          {"HPMove", SendType::HPMove},
                                          {"HitPlayer", SendType::HitPlayer},
                                          {"HitShield", SendType::HitShield},
                                          {"LevelComplete", SendType::LevelComplete},
                                          {"Restart", SendType::Restart}});
}

// The member's name, or the number in decimal for a value outside the enumeration.
inline std::string SendTypeName(SendType type) { return engine::EnumText(type); }

}  // namespace game
