#pragma once
// The component types a World can build from files, with their field descriptions. Each module
// registers its types with one explicit call (RegisterPhysicsComponents(registry) and so on).

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/world_system.h"

namespace engine {

class World;

struct ComponentType {
  std::string name;
  std::type_index type{typeid(void)};
  std::function<std::unique_ptr<Component>()> make;
  std::vector<FieldInfo> fields;
};

template <typename T>
concept Describable = requires(Fields<T>& f) {
  T::Describe(f);
};

class ComponentRegistry : public WorldSystem {
 public:
  static ComponentRegistry& Of(World& world);

  template <typename T>
  void Register() {
    ComponentType t;
    t.name = std::string(TypeNameOf<T>());
    t.type = std::type_index(typeid(T));
    t.make = [] { return std::make_unique<T>(); };
    if constexpr (Describable<T>) {
      Fields<T> f;
      T::Describe(f);
      t.fields = f.list();
    }
    Add(std::move(t));
  }
  void Add(ComponentType type);
  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  const std::vector<ComponentType>& types() const { return types_; }
  // Types added or replaced so far.
  size_t changes() const { return changes_; }

 private:
  std::vector<ComponentType> types_;
  std::unordered_map<std::type_index, size_t> byType_;  // places in types_
  size_t changes_ = 0;
};

}  // namespace engine
