#pragma once
// World: the loaded scenes, the frame loop and the engine-wide services (time, random numbers,
// settings, installed systems). There is one current World; tests make a fresh one each.
//
// One frame (Tick): input systems; OnStart of components not started yet; fixed physics steps
// from the accumulated scaled time; OnUpdate; routines; tweens; render; routines waiting for the
// frame's end; removal of the objects destroyed this frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/frame_timings.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"
#include "engine/core/world_system.h"

namespace engine {

struct WorldOptions {
  std::string assetsDir;                    // the resource folder
  std::vector<std::string> extraAssetDirs;  // generated assets (sounds made by the build)
  std::string dataDir;                      // saves, logs, reports
  bool headless = true;
  float fixedDt = 0;  // > 0: every frame advances by exactly this
  uint64_t seed = 0x5eed5eedULL;
  int windowWidth = 540;  // --size WxH
  int windowHeight = 960;
  std::string screenshotFile;  // --screenshot FILE: the image of frame screenshotFrame, as PNG
  long screenshotFrame = 0;    // --at-frame N
  int dayShift = 0;            // --today: whole days the calendar is moved for this run (WallClock)
};

class World {
 public:
  explicit World(WorldOptions options);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Get();  // the current World; throws when none exists
  static World* TryGet() { return current_; }

  const WorldOptions& options() const { return options_; }
  Time& time() { return time_; }
  Random& random() { return random_; }
  Settings& settings() { return settings_; }

  // Systems: installed once; found by type.
  template <typename T>
  T* Install(std::unique_ptr<T> system) {
    T* raw = system.get();
    systems_.push_back(std::move(system));
    return raw;
  }
  template <typename T>
  T* System() const {
    // Systems are asked for many times a frame: the first answer for each type is kept (systems
    // stay installed, and a later one never comes before it).
    const std::type_info* type = &typeid(T);
    for (const FoundSystem& f : foundSystems_)
      if (f.type == type) return static_cast<T*>(f.system);
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) {
        if (foundSystems_.empty()) foundSystems_.reserve(32);
        foundSystems_.push_back({type, t});
        return t;
      }
    return nullptr;
  }

  // Scenes. The active scene receives new root objects.
  Scene& activeScene();
  Scene& persistentScene() { return *persistent_; }
  std::vector<Scene*> scenes() const;  // loaded scenes, then the persistent one
  // Unloads every loaded scene (objects marked to survive stay) and makes an empty one active.
  Scene& ReplaceScenes(std::string name);
  void KeepAcrossLoads(SceneObject& object);

  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // Takes a tree built outside any scene into the active scene (or under `parent`, keeping its
  // local placement), then runs its creation and enable hooks, parents before children.
  SceneObject* Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent = nullptr);
  // Several roots at once: all are in the scene before any of their hooks run.
  void Adopt(std::vector<std::unique_ptr<SceneObject>> roots);
  // Takes effect at the end of the frame.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);

  // Search of the loaded scenes for an active component of type T: enabled, not being
  // destroyed, on an object active in the hierarchy (also while its creation hooks run).
  template <typename T>
  T* FindActive() const {
    auto search = [](const Scene& scene) -> T* {
      for (auto& root : scene.roots())
        if (T* t = root->FirstEnabledInChildren<T>()) return t;
      return nullptr;
    };
    for (auto& scene : loaded_)
      if (T* t = search(*scene)) return t;
    return search(*persistent_);
  }
  // The first object named `name` and active in the hierarchy, depth first through the loaded
  // scenes, then the persistent one. The last answer is kept while nothing could have put
  // another match before it (an object of that name joining a scene or moving in one, an object
  // switched on, siblings reordered), so that many lookups of one name cost one search.
  SceneObject* FindObject(std::string_view name) const;
  // Told by objects of the changes above.
  void NamedObjectMoved(std::string_view name) {
    if (found_ && name == foundName_) found_.Reset(nullptr);
  }
  void ForgetFoundObject() { found_.Reset(nullptr); }
  // Counts the removals of objects (each removed tree once): a component that holds many
  // handles checks them again only when it has changed.
  uint64_t removals() const { return removals_; }

  void Tick(float wallDelta);
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // The unscaled time a Tick given `wallDelta` moves on by while the World is not held: the fixed
  // step, or the wall time capped.
  float FrameDelta(float wallDelta) const {
    return options_.fixedDt > 0 ? options_.fixedDt : Time::Capped(wallDelta);
  }
  // What the last finished Tick cost, phase by phase.
  const FrameTimings& lastFrameTimings() const { return timing_; }
  // For the people who make the game: a held World runs its frames (input, drawing) with no
  // time passing, so nothing moves; StepHeld(n) lets the next n frames take their time.
  void SetHeld(bool held);
  bool held() const { return held_; }
  void StepHeld(int frames) { heldSteps_ += frames > 0 ? frames : 0; }

  // Component bookkeeping used by SceneObject.
  void ComponentBecameLive(Component& c);
  // A component on the update list is going away: its entry is left empty.
  void ForgetUpdatable(Component& c) {
    updatables_[c.updateSlot_] = nullptr;
    mayUpdate_[c.updateSlot_] = 0;
    c.updateList_ = nullptr;
  }
  // A cleared buffer for one activation walk, kept for reuse; walks nest when hooks activate
  // other objects, so each nesting level has its own. Pair with EndActivationWalk.
  std::vector<Ref<Component>>& BeginActivationWalk();
  void EndActivationWalk() { --walkDepth_; }

 private:
  void EachSystem(const char* phase, const std::function<void(WorldSystem&)>& run);
  void RunStarts();
  void RunUpdates();
  void RemoveDestroyed();
  void DestroyNow(SceneObject* object);

  static World* current_;
  World* previous_ = nullptr;
  WorldOptions options_;
  Time time_;
  Random random_;
  Settings settings_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  struct FoundSystem {
    const std::type_info* type;
    void* system;  // the T* System<T> found
  };
  mutable std::vector<FoundSystem> foundSystems_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  SceneObject* Search(std::string_view name) const;
  mutable std::string foundName_;  // FindObject's last name and answer
  mutable Ref<SceneObject> found_;
  // Visited every frame by the thousand: plain pointers, each component empties its own entry
  // when it goes (Component::updateSlot_), and the empty entries are swept out between frames.
  std::vector<Component*> updatables_;
  // Beside each entry: 0 while the component is known to be switched off, so that the walk passes
  // it without reading it (most entries of a big level are parked bullets and hidden parts). Set
  // whenever the component comes alive, cleared by the walk when it finds it switched off.
  std::vector<uint8_t> mayUpdate_;
  void SweepUpdatables();
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Component>> startBuffer_;
  size_t deferredHead_ = 0;     // pendingStart_'s first entries, switched off before their start
  bool deferredWoken_ = false;  // one of those was switched on since
  std::vector<std::unique_ptr<std::vector<Ref<Component>>>> walkBuffers_;
  size_t walkDepth_ = 0;
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  bool destroyedSinceSweep_ = false;
  std::vector<SceneObject*> doomed_;  // DestroyNow's list of the objects it takes down
  uint64_t removals_ = 0;             // objects went outside RemoveDestroyed's queues
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
  FrameTimings timing_;
  bool held_ = false;
  int heldSteps_ = 0;
};

}  // namespace engine
