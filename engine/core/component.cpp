/*
 * Keeps the World's update list and the object's activation in step with a component's end and its
 * enabled flag, and derives short type names.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

World& Component::world() const { return object_->world(); }

Component::~Component() {
  if (updateList_) updateList_->ForgetUpdatable(*this);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_) object_->RefreshActivation();
}

void Component::OnUpdate() { updates_ = false; }

std::string DemangledTypeName(const std::type_info& type) {
  int status = 0;
  char* out = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && out ? out : type.name();
  std::free(out);
  // Searching back from the first '<' ignores any "::" in template arguments: a::Box<b::C> becomes
  // Box<b::C>.
  auto colon = name.rfind("::", name.find('<'));
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string Component::TypeName() const { return DemangledTypeName(typeid(*this)); }

}  // namespace engine
