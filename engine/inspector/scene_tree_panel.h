#pragma once
// SceneTreePanel: the objects of every loaded scene and of the persistent one, as a tree; an
// inactive object is greyed, each name is followed by its tag and layer; a click selects.

#include "engine/core/ref.h"

namespace engine {

class SceneObject;
class World;

class SceneTreePanel {
 public:
  void Draw(World& world, Ref<SceneObject>& selected);
  // The first object, depth first, with a component that has described fields: what the
  // inspector shows before anything is picked.
  static SceneObject* FirstDescribed(World& world);

 private:
  void DrawObject(World& world, SceneObject& object, Ref<SceneObject>& selected);
};

}  // namespace engine
