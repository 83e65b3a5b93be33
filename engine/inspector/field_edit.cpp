/*
 * Finds a component's described fields by its runtime type and passes single values between the
 * live component and JSON through each field's own write and read functions.
 */
#include "engine/inspector/field_edit.h"

#include <typeindex>

#include "engine/assets/component_registry.h"
#include "engine/core/json_value.h"
#include "engine/core/world.h"

namespace engine {

const std::vector<FieldInfo>& FieldEdit::FieldsOf(World& world, const Component& component) {
  // Static, so the reference returned for an unregistered type stays valid after the call.
  static const std::vector<FieldInfo> kNone;
  // typeid looks through the base reference to the object's real class, so a derived component
  // finds its own fields.
  const ComponentType* type = ComponentRegistry::Of(world).Find(std::type_index(typeid(component)));
  return type ? type->fields : kNone;
}

const FieldInfo* FieldEdit::Find(World& world, const Component& component, std::string_view name) {
  for (const FieldInfo& f : FieldsOf(world, component))
    if (f.name == name) return &f;
  return nullptr;
}

Json FieldEdit::Value(const Component& component, const FieldInfo& field) {
  Json j;
  field.write(component, j);
  return j;
}

std::string FieldEdit::Apply(Component& component, const FieldInfo& field, const Json& value) {
  RefResolver refs;
  try {
    field.read(component, value, refs);
  } catch (const JsonValueError& e) {
    return e.what();
  }
  // References name objects of a file: a live object has no file to resolve them in.
  if (refs.pending() > 0) return "references are not edited here";
  return "";
}

}  // namespace engine
