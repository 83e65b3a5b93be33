#pragma once
// What the platform reports to the engine: pointer presses, moves while pressed and releases in
// screen pixels (from the bottom-left, Y up), keys, app focus and the request to quit. Real input
// (the window) and scripted input produce the same events.

#include <cstddef>
#include <string_view>

#include "engine/core/enum_table.h"
#include "engine/core/math.h"

namespace engine {

enum class InputEventType {
  PointerDown,
  PointerMove,  // only while the pointer is pressed
  PointerUp,
  // The system took the pointer's press away (a gesture of its own, an incoming call): the
  // press ends without a release, so nothing a release does may follow.
  PointerCancel,
  KeyDown,
  KeyUp,
  FocusGained,
  FocusLost,
  Quit,  // the window was closed
};

// The keys the game and the tools use. Letters and digits keep their order so that a name maps
// to a member by arithmetic.
enum class Key {
  Unknown,
  Escape,  // also the Android back button
  Return,
  Space,
  Backspace,
  Tab,
  Left,
  Right,
  Up,
  Down,
  F1,  // the inspector's key
  // clang-format off
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  // clang-format on
};

// The name table: the named keys, then "A".."Z" and "0".."9".
constexpr EnumNameList<Key, 47> NamesOf(Key) {
  constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  constexpr std::string_view kDigits = "0123456789";
  constexpr EnumMember<Key> kNamed[] = {{"Unknown", Key::Unknown},
                                        {"Escape", Key::Escape},
                                        {"Return", Key::Return},
                                        {"Space", Key::Space},
                                        {"Backspace", Key::Backspace},
                                        {"Tab", Key::Tab},
                                        {"Left", Key::Left},
                                        {"Right", Key::Right},
                                        {"Up", Key::Up},
                                        {"Down", Key::Down},
                                        {"F1", Key::F1}};
  EnumNameList<Key, 47> names{"Key", {}};
  size_t n = 0;
  for (const EnumMember<Key>& k : kNamed) names.members[n++] = k;
  for (size_t i = 0; i < kLetters.size(); ++i)
    names.members[n++] = {kLetters.substr(i, 1), static_cast<Key>(static_cast<int>(Key::A) + i)};
  for (size_t i = 0; i < kDigits.size(); ++i)
    names.members[n++] = {kDigits.substr(i, 1), static_cast<Key>(static_cast<int>(Key::Num0) + i)};
  return names;
}

// "R", "Escape", "Space", "5"...; case-insensitive. Unknown for a name that is no key.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

struct InputEvent {
  InputEventType type = InputEventType::PointerDown;
  int pointerId = 0;    // 0: the mouse; touches count from 1
  Vec2 position{0, 0};  // screen pixels, for pointer events
  Key key = Key::Unknown;

  static InputEvent Pointer(InputEventType type, Vec2 position, int pointerId = 0) {
    return {.type = type, .pointerId = pointerId, .position = position};
  }
  static InputEvent KeyEvent(InputEventType type, Key key) { return {.type = type, .key = key}; }
  bool isPointer() const {
    return type == InputEventType::PointerDown || type == InputEventType::PointerMove ||
           type == InputEventType::PointerUp || type == InputEventType::PointerCancel;
  }
};

}  // namespace engine
