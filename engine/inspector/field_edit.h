#pragma once
// FieldEdit: a live component's described fields read as JSON and set from JSON through the
// same reader the template loader uses, so an edit is checked as a file's value is (type, range,
// enum names) and a refused value leaves the field as it was.
//
//   const FieldInfo* f = FieldEdit::Find(world, enemy, "attackNumber");
//   std::string why = FieldEdit::Apply(enemy, *f, 1);   // "" when taken

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/fields.h"

namespace engine {

class World;

class FieldEdit {
 public:
  // The described fields of the component's type (empty for a type the registry lacks).
  static const std::vector<FieldInfo>& FieldsOf(World& world, const Component& component);
  static const FieldInfo* Find(World& world, const Component& component, std::string_view name);
  static Json Value(const Component& component, const FieldInfo& field);
  // Sets the field; returns why the value was refused, or "" when it was taken.
  static std::string Apply(Component& component, const FieldInfo& field, const Json& value);
};

}  // namespace engine
