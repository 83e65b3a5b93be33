#pragma once
// Scene helpers every component uses: typed lookup of a child by path, get-or-add of a
// component, and single-coordinate setters. The UI setters live in util_ui.h.

#include <string_view>

#include "engine/core/scene_object.h"

namespace game {

struct Util {
  // The T on the descendant at the slash path, or nullptr when the path leads nowhere or the
  // object has no T. Logs nothing.
  template <typename T>
  static T* GetChildControl(const engine::SceneObject* o, std::string_view path) {
    if (!o) return nullptr;
    engine::SceneObject* child = o->Find(path);
    if (!child) return nullptr;
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
      return child;
    } else {
      return child->Get<T>();
    }
  }

  template <typename T>
  static T* AddMissingComponent(engine::SceneObject* o) {
    if (!o) return nullptr;
    if (T* t = o->Get<T>()) return t;
    return o->Add<T>();
  }
  template <typename T>
  static T* AddMissingComponent(engine::Component* c) {
    return c ? AddMissingComponent<T>(&c->object()) : nullptr;
  }

  static void SetPosX(engine::Transform& t, float x);
  static void SetPosY(engine::Transform& t, float y);
  static void SetRotZ(engine::SceneObject& o, float angle);
  static void SetScale(engine::Transform& t, float s);
};

}  // namespace game
