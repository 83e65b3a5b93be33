#pragma once
// Scene: a named set of root objects owned together. The World keeps the loaded scenes and one
// persistent scene for objects marked to survive scene loads.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine {

class World;

class Scene {
 public:
  Scene(World& world, std::string name) : world_(world), name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  World& world() const { return world_; }
  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  // Room for `more` roots beyond those there are: objects that leave their parents in play (a
  // fired bullet) then join the roots without growing the list.
  void ReserveRoots(size_t more) { roots_.reserve(roots_.size() + more); }
  // The first root, or descendant of a root, at this slash path ("Canvas/Normal").
  SceneObject* Find(std::string_view path) const;

 private:
  friend class SceneObject;
  friend class World;
  void AddRoot(std::unique_ptr<SceneObject> object, int index = -1);
  std::unique_ptr<SceneObject> RemoveRoot(SceneObject* object);

  World& world_;
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
