#include "engine/assets/component_registry.h"

#include "engine/core/world.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Of(World& world) {
  if (auto* r = world.System<ComponentRegistry>()) return *r;
  return *world.Install(std::make_unique<ComponentRegistry>());
}

void ComponentRegistry::Add(ComponentType type) {
  ++changes_;
  for (auto& t : types_)
    if (t.name == type.name) {
      t = std::move(type);
      return;
    }
  types_.push_back(std::move(type));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  for (auto& t : types_)
    if (t.name == name) return &t;
  return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  for (auto& t : types_)
    if (t.type == type) return &t;
  return nullptr;
}

}  // namespace engine
