#include "engine/assets/component_registry.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Of(World& world) {
  if (auto* r = world.System<ComponentRegistry>()) return *r;
  return *world.Install(std::make_unique<ComponentRegistry>());
}

void ComponentRegistry::Add(ComponentType type) {
  ++changes_;
  auto same = std::find_if(types_.begin(), types_.end(),
                           [&](const ComponentType& t) { return t.name == type.name; });
  if (same != types_.end())
    *same = std::move(type);
  else
    types_.push_back(std::move(type));
  // The first type of each kind, as a walk of the list would find it.
  byType_.clear();
  for (size_t i = 0; i < types_.size(); ++i) byType_.emplace(types_[i].type, i);
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  for (auto& t : types_)
    if (t.name == name) return &t;
  return nullptr;
}

// Asked for every component copied: a look-up of the type, not a walk comparing type names.
const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : &types_[it->second];
}

}  // namespace engine
