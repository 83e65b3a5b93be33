#pragma once
// BaseWindowWrapper<T>: the base of every concrete screen T. Instance() gives the screen's
// window, creating it (hidden, on its canvas) through the window manager when there is none
// yet; it never opens it.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/ui/base_window.h"
#include "game/ui/window_mgr.h"

namespace game {

template <typename T>
class BaseWindowWrapper : public BaseWindow {
 public:
  static T* Instance() {
    if (!instance_)
      instance_ =
          dynamic_cast<T*>(WindowMgr::Instance().GetWindow(std::string(engine::TypeNameOf<T>())));
    return instance_.get();
  }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace game
