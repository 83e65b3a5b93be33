/*
 * Holds a scene's root objects, finds objects by path, and takes roots in or hands them out as
 * unique_ptr, so an object has one owner at each step.
 */
#include "engine/core/scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() = default;

// Roots may share a name: when the rest of the path is not below the first match, the next root of
// that name is tried.
SceneObject* Scene::Find(std::string_view path) const {
  while (path.starts_with('/')) path.remove_prefix(1);
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  // The rest keeps its leading slash, which SceneObject::Find skips as an empty segment.
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash);
  for (auto& root : roots_)
    if (root->name() == first)
      if (SceneObject* found = root->Find(rest)) return found;
  return nullptr;
}

void Scene::AddRoot(std::unique_ptr<SceneObject> object, int index) {
  object->LinkParent(nullptr);
  object->SetSceneRecursive(this);
  object->RefreshDestroying();
  if (index < 0 || index >= static_cast<int>(roots_.size()))
    roots_.push_back(std::move(object));
  else
    roots_.insert(roots_.begin() + index, std::move(object));
}

std::unique_ptr<SceneObject> Scene::RemoveRoot(SceneObject* object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == object; });
  if (it == roots_.end()) return nullptr;
  // Moved out before the erase, which would otherwise destroy the object.
  auto owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

}  // namespace engine
