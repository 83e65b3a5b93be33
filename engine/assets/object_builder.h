#pragma once
// Building scene objects from templates and scenes, and copying live objects.
//
// Object JSON: { "name", "tag", "layer", "active", "transform": {"position", "rotation" (Euler
// degrees), "scale"}, "components": [ {"type": "...", "enabled": bool, field: value, ...} ],
// "children": [ ... ] }. {"template": "Prefab/X", ...} in place of an object places a template
// there, with the given name, active flag and transform. A reference to another object of the
// same file is {"ref": "path/from/the/file's/root"}; a reference to a component on that object
// names the object in the same way.
//
// Instantiate builds the whole tree, sets every described field (references inside the copied
// tree point into the copy), then runs OnCreate for every active component, parents before
// children, then OnEnable, all before it returns. A loaded template is inert data.

#include <string_view>

#include "engine/assets/resources.h"
#include "engine/core/scene_object.h"

namespace engine {

class World;

SceneObject* Instantiate(World& world, const Asset& templ, SceneObject* parent = nullptr);
SceneObject* Instantiate(World& world, const SceneObject& original, SceneObject* parent = nullptr);

// Replaces the loaded scenes with the scene at the path (objects kept across loads stay).
// Returns false, after logging, when there is no scene there.
bool LoadScene(World& world, std::string_view path);

}  // namespace engine
