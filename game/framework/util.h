#pragma once
// Scene helpers every component uses: typed lookup of a child by path, get-or-add of a
// component, and single-coordinate setters. Util is a namespace so that the UI setters of
// util_ui.h join it without every user of these helpers including the UI toolkit.

#include <string_view>

#include "engine/core/scene_object.h"

namespace game {

namespace Util {
// The T on the descendant at the slash path, or nullptr when the path leads nowhere or the
// object has no T. Logs nothing.
template <typename T>
T* GetChildControl(const engine::SceneObject* o, std::string_view path) {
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
T* AddMissingComponent(engine::SceneObject* o) {
  if (!o) return nullptr;
  if (T* t = o->Get<T>()) return t;
  return o->Add<T>();
}
template <typename T>
T* AddMissingComponent(engine::Component* c) {
  return c ? AddMissingComponent<T>(&c->object()) : nullptr;
}

void SetPosX(engine::Transform& t, float x);
void SetPosY(engine::Transform& t, float y);
void SetRotZ(engine::SceneObject& o, float angle);
void SetScale(engine::Transform& t, float s);
}  // namespace Util

}  // namespace game
