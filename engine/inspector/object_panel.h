#pragma once
// ObjectPanel: the selected object's name, active flag, tag, layer and local transform, then
// each component (its enabled flag and every described field, each with a widget for its kind:
// a box for a flag, a drag for a number or a vector, a picker for an enum, a text field for a
// text or a list, written as JSON). Edits go through FieldEdit at the start of the next frame;
// a refused value is shown under its field and logged, and the field keeps what it held.

#include <map>
#include <set>
#include <string>

namespace engine {

class Component;
class Inspector;
class SceneObject;
class World;
struct FieldInfo;

class ObjectPanel {
 public:
  void Draw(Inspector& inspector, World& world, SceneObject* object);

 private:
  void DrawObjectRows(Inspector& inspector, World& world, SceneObject& object);
  void DrawTransform(Inspector& inspector, SceneObject& object);
  void DrawComponent(Inspector& inspector, World& world, Component& component);
  void DrawField(Inspector& inspector, Component& component, const FieldInfo& field);

  // What the last refused edit of a field said, by component and field.
  std::map<std::pair<const Component*, std::string>, std::string> refusals_;
  // Text being typed into a list or text field, kept until it is applied.
  std::map<std::pair<const Component*, std::string>, std::string> drafts_;
  std::set<std::pair<const Component*, std::string>> typing_;
};

}  // namespace engine
