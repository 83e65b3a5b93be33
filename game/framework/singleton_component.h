#pragma once
// Component singletons: the one live component of a type in the loaded scenes, found or created
// on first use. A second component of the type removes itself and its object on creation, unless
// the class replaces OnCreate with its own.

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

template <typename T>
class SingletonComponent : public engine::Component {
 public:
  static T* Instance() {
    // A Ref reads null once its component was destroyed, so a destroyed instance is replaced.
    if (!_Instance) {
      engine::World& world = engine::World::Get();
      _Instance = world.FindActive<T>();
      if (!_Instance) {
        engine::SceneObject* o = world.CreateObject(std::string(engine::TypeNameOf<T>()));
        making_ = true;
        struct Made {
          ~Made() { making_ = false; }
        } made;
        _Instance = o->Add<T>();
      }
    }
    return _Instance.get();
  }
  // The live instance or one found in the loaded scenes; nullptr rather than a new one.
  static T* Existing() {
    if (!_Instance) _Instance = engine::World::Get().FindActive<T>();
    return _Instance.get();
  }

  void OnCreate() override {
    // The one Instance() is making: the search it has just made found no other, and a second
    // search of the whole scene would find this one.
    if (making_ && !_Instance && enabled() && !destroying() && object().activeInHierarchy())
      _Instance = static_cast<T*>(this);
    if (Instance() == this) return;
    world().Destroy(this);
    world().Destroy(&object());
    engine::Log::Warning("has instance destory " + std::string(engine::TypeNameOf<T>()));
  }

 private:
  static inline engine::Ref<T> _Instance;
  static inline bool making_ = false;
};

}  // namespace game
