#pragma once
// A window's settings, set per window template: its canvas layer, its opening and closing
// animations, the optional closer and mask, its group, and whether it holds the fight while it
// is open (pausesPlay).

#include <cstdint>
#include <string_view>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

// The canvas layer a window is placed on.
enum class WindowType : int32_t { Normal = 0, Modal = 1, Tips = 2, System = 3 };

// None and Custom finish at once; the four others run for animTime before the open or close hook
// is called.
enum class OpenAnimType : int32_t {
  None = 0,
  Position = 1,
  Scale = 2,
  Alpha = 3,
  ScaleAndAlpha = 4,
  Custom = 5,
};

// The unnamed parameter only selects the overload for its enum type.
constexpr auto NamesOf(WindowType) {
  return engine::MakeEnumNames<WindowType>("WindowType", {{"Normal", WindowType::Normal},
                                                          {"Modal", WindowType::Modal},
                                                          {"Tips", WindowType::Tips},
                                                          {"System", WindowType::System}});
}

constexpr auto NamesOf(OpenAnimType) {
  return engine::MakeEnumNames<OpenAnimType>("OpenAnimType",
                                             {{"None", OpenAnimType::None},
                                              {"Position", OpenAnimType::Position},
                                              {"Scale", OpenAnimType::Scale},
                                              {"Alpha", OpenAnimType::Alpha},
                                              {"ScaleAndAlpha", OpenAnimType::ScaleAndAlpha},
                                              {"Custom", OpenAnimType::Custom}});
}

class WindowInfo : public engine::Component {
 public:
  WindowType windowType = WindowType::Normal;
  OpenAnimType animType = OpenAnimType::None;
  OpenAnimType closeAnimType = OpenAnimType::None;
  float animTime = 0.3f;
  bool closeOnEmpty = false;
  bool mask = false;
  engine::Vec3 defaultPos{0, 0, 0};
  engine::Vec3 openPos{0, 0, 0};
  int32_t group = 0;
  bool pausesPlay = false;

  static void Describe(engine::Fields<WindowInfo>& f);
};

}  // namespace game
