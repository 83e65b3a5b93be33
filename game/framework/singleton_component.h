#pragma once
// Component singletons: the one live component of a type in the loaded scenes, found or created
// on first use. A second component of the type removes itself and its object on creation, unless
// the class replaces OnCreate with its own.

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

template <typename T>
class SingletonComponent : public engine::Component {
 public:
  SingletonComponent() { ++alive_; }
  ~SingletonComponent() override { --alive_; }

  static T* Instance() {
    // A Ref reads null once its component was destroyed, so a destroyed instance is replaced.
    if (!_Instance) {
      engine::World& world = engine::World::Get();
      _Instance = Search(world);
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
    if (!_Instance) _Instance = Search(engine::World::Get());
    return _Instance.get();
  }

  void OnCreate() override {
    // The scene need not be searched when this is the only T there is, or the one Instance() is
    // making (its search has just found no other): a search would find this one, if any.
    if (!_Instance && (alive_ == 1 || making_) && Findable()) _Instance = static_cast<T*>(this);
    if (Instance() == this) return;
    world().Destroy(this);
    world().Destroy(&object());
    engine::Log::Warning("has instance destory " + std::string(engine::TypeNameOf<T>()));
  }

 private:
  // The search of the world's scenes, skipped while no T exists at all (a level's many objects
  // are walked only when one may be among them).
  static T* Search(engine::World& world) { return alive_ > 0 ? world.FindActive<T>() : nullptr; }
  // What the search takes: enabled, not being destroyed, active, in a scene of the current World.
  bool Findable() const {
    return enabled() && !destroying() && object().activeInHierarchy() && object().scene() &&
           &object().scene()->world() == engine::World::TryGet();
  }

  static inline engine::Ref<T> _Instance;
  static inline bool making_ = false;
  static inline long alive_ = 0;  // T components made and not yet deleted, in any World or none
};

}  // namespace game
