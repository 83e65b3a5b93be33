#pragma once
// Component: behaviour attached to a scene object. The engine calls its hooks; a component is
// active when it is enabled and its object is active in the hierarchy.

#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class SceneObject;
class Transform;
class World;
struct Contact;
class Collider;

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Transform& transform() const { return *transform_; }
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_ && !destroying(); }
  bool created() const { return created_; }
  bool started() const { return started_; }
  // True from the moment Destroy is called on it or its object.
  bool destroying() const { return destroyPending_ || objectDestroying_; }

  // The C++ class name without namespaces; templates and logs know component types by it.
  std::string TypeName() const;

  // Hooks, in the order they can run.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}
  // Every frame while active. This default does nothing and takes the component off the World's
  // update list for good, so that only components that override it are visited each frame; an
  // override never calls it.
  virtual void OnUpdate();
  virtual void OnCollision(const Contact&) {}
  virtual void OnTrigger(Collider&) {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class World;

  SceneObject* object_ = nullptr;
  Transform* transform_ = nullptr;  // the object's, which lives as long as it does
  World* updateList_ = nullptr;     // the World whose update list holds it, at updateSlot_
  size_t updateSlot_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;    // OnEnable has run without a matching OnDisable
  bool listed_ = false;  // in the World's update list
  bool updates_ = true;  // false once the default OnUpdate ran: its type has none of its own
  bool destroyPending_ = false;
  bool objectDestroying_ = false;  // the object's destroying(), kept here by the object
  bool startDeferred_ = false;  // waits for its start in the World's deferred starts, switched off
};

std::string DemangledTypeName(const std::type_info& type);

// dynamic_cast<T*> for components, asked thousands of times a frame: the answer for each
// concrete type is found once and kept (it never changes), so that a lookup costs a few pointer
// comparisons instead of a walk through the type's bases.
template <typename T>
T* ComponentCast(Component* c) {
  if constexpr (!std::is_base_of_v<Component, T> || std::is_const_v<T>) {
    return dynamic_cast<T*>(c);
  } else {
    if (!c) return nullptr;
    struct Answer {
      const std::type_info* type;
      bool is;
    };
    // Fixed room, so that the first question about a type in play allocates nothing; types
    // asked about beyond it are answered by dynamic_cast each time.
    static std::array<Answer, 48> answers;
    static size_t known = 0;
    const std::type_info* type = &typeid(*c);
    for (size_t i = 0; i < known; ++i)
      if (answers[i].type == type) return answers[i].is ? static_cast<T*>(c) : nullptr;
    T* t = dynamic_cast<T*>(c);
    if (known < answers.size()) answers[known++] = {type, t != nullptr};
    return t;
  }
}

// The C++ name of T without namespaces ("SoundMgr").
template <typename T>
constexpr std::string_view TypeNameOf() {
  std::string_view f = __PRETTY_FUNCTION__;
  auto start = f.find("T = ") + 4;
  auto end = f.find_first_of(";]", start);
  std::string_view full = f.substr(start, end - start);
  auto colon = full.rfind("::", full.find('<'));
  return colon == std::string_view::npos ? full : full.substr(colon + 2);
}

}  // namespace engine
