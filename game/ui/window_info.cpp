#include "game/ui/window_info.h"

#include <array>

namespace game {
namespace {

template <typename E, size_t N>
bool ParseName(const std::array<std::string_view, N>& names, std::string_view name, E& out) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) {
      out = static_cast<E>(i);
      return true;
    }
  return false;
}

}  // namespace

void WindowInfo::Describe(engine::Fields<WindowInfo>& f) {
  f.Add("windowType", &WindowInfo::windowType)
      .Add("animType", &WindowInfo::animType)
      .Add("closeAnimType", &WindowInfo::closeAnimType)
      .Add("animTime", &WindowInfo::animTime)
      .Add("closeOnEmpty", &WindowInfo::closeOnEmpty)
      .Add("mask", &WindowInfo::mask)
      .Add("defaultPos", &WindowInfo::defaultPos)
      .Add("openPos", &WindowInfo::openPos)
      .Add("group", &WindowInfo::group);
}

}  // namespace game

bool engine::EnumNames<game::WindowType>::Parse(std::string_view name, game::WindowType& out) {
  static constexpr std::array<std::string_view, 4> kNames{"Normal", "Modal", "Tips", "System"};
  return game::ParseName(kNames, name, out);
}

bool engine::EnumNames<game::OpenAnimType>::Parse(std::string_view name, game::OpenAnimType& out) {
  static constexpr std::array<std::string_view, 6> kNames{"None",  "Position",      "Scale",
                                                          "Alpha", "ScaleAndAlpha", "Custom"};
  return game::ParseName(kNames, name, out);
}
