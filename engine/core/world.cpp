#include "engine/core/world.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <stdexcept>

#include "engine/core/allocation_count.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/run_hook.h"

namespace engine {

World* World::current_ = nullptr;

namespace {

void CollectDepthFirst(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (auto& ch : o.children()) CollectDepthFirst(*ch, out);
}

}  // namespace

World::World(WorldOptions options)
    : previous_(current_), options_(std::move(options)), random_(options_.seed) {
  current_ = this;
  if (!options_.assetsDir.empty()) settings_.Load(options_.assetsDir + "/settings.json");
  persistent_ = std::make_unique<Scene>(*this, "Persistent");
  loaded_.push_back(std::make_unique<Scene>(*this, "Untitled"));
}

World::~World() {
  // Objects go first, while the systems they unregister from still exist.
  for (auto& scene : loaded_)
    while (!scene->roots().empty()) DestroyNow(scene->roots().back().get());
  while (!persistent_->roots().empty()) DestroyNow(persistent_->roots().back().get());
  for (Component* c : updatables_)
    if (c) c->updateList_ = nullptr;
  loaded_.clear();
  persistent_.reset();
  foundSystems_.clear();
  systems_.clear();
  if (current_ == this) current_ = previous_;
  // What the process kept for its Worlds goes with the last of them.
  if (!current_) ProcessState::Reset();
}

World& World::Get() {
  if (!current_) throw std::logic_error("no World exists");
  return *current_;
}

Scene& World::activeScene() { return *loaded_.back(); }

std::vector<Scene*> World::scenes() const {
  std::vector<Scene*> out;
  for (auto& s : loaded_) out.push_back(s.get());
  out.push_back(persistent_.get());
  return out;
}

Scene& World::ReplaceScenes(std::string name) {
  for (auto& scene : loaded_)
    while (!scene->roots().empty()) DestroyNow(scene->roots().back().get());
  loaded_.clear();
  loaded_.push_back(std::make_unique<Scene>(*this, std::move(name)));
  return *loaded_.back();
}

void World::KeepAcrossLoads(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent()) root = root->parent();
  if (root->scene() == persistent_.get()) return;
  auto owned = root->scene()->RemoveRoot(root);
  if (owned) persistent_->AddRoot(std::move(owned));
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  auto owned = std::make_unique<SceneObject>(std::move(name));
  SceneObject* raw = owned.get();
  activeScene().AddRoot(std::move(owned));
  if (parent) raw->SetParent(parent, false);
  return raw;
}

SceneObject* World::Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent) {
  SceneObject* raw = tree.get();
  if (parent) {
    raw->LinkParent(parent);
    raw->SetSceneRecursive(parent->scene_);
    raw->RefreshDestroying();
    parent->children_.push_back(std::move(tree));
  } else {
    activeScene().AddRoot(std::move(tree));
  }
  raw->JoinedParent();
  raw->RefreshActivation();
  return raw;
}

void World::Adopt(std::vector<std::unique_ptr<SceneObject>> roots) {
  std::vector<Ref<SceneObject>> added;
  for (auto& r : roots) {
    added.emplace_back(r.get());
    r->JoinedParent();
    activeScene().AddRoot(std::move(r));
  }
  for (auto& r : added)
    if (r) r->RefreshActivation();
}

void World::Destroy(SceneObject* object) {
  if (!object || object->destroyPending_) return;
  object->destroyPending_ = true;
  object->RefreshDestroying();
  destroyQueue_.emplace_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyPending_) return;
  component->destroyPending_ = true;
  componentDestroyQueue_.emplace_back(component);
}

SceneObject* World::FindObject(std::string_view name) const {
  // Matches can only have gone since (destroyed, renamed, switched off): the kept one still
  // matching is still the first.
  if (SceneObject* last = found_.get();
      last && name == foundName_ && last->name() == name && last->activeInHierarchy())
    return last;
  SceneObject* found = Search(name);
  if (found) {
    foundName_.assign(name);
    found_.Reset(found);
  }
  return found;
}

SceneObject* World::Search(std::string_view name) const {
  // Depth first, stopping at the first match; an inactive object hides its subtree.
  auto search = [&](const Scene& scene) -> SceneObject* {
    for (auto& root : scene.roots())
      if (SceneObject* found = root->FindActiveNamed(name)) return found;
    return nullptr;
  };
  for (auto& scene : loaded_)
    if (SceneObject* found = search(*scene)) return found;
  return search(*persistent_);
}

void World::ComponentBecameLive(Component& c) {
  if (c.startDeferred_) deferredWoken_ = true;
  if (!c.started_) pendingStart_.emplace_back(&c);
  // Each component enters the update list once, at its first enabling.
  if (!c.listed_) {
    c.listed_ = true;
    c.updateList_ = this;
    c.updateSlot_ = updatables_.size();
    updatables_.push_back(&c);
    mayUpdate_.push_back(1);
  } else if (c.updateList_ == this) {
    mayUpdate_[c.updateSlot_] = 1;
  }
}

std::vector<Ref<Component>>& World::BeginActivationWalk() {
  if (walkDepth_ == walkBuffers_.size())
    walkBuffers_.push_back(std::make_unique<std::vector<Ref<Component>>>());
  auto& buffer = *walkBuffers_[walkDepth_++];
  buffer.clear();
  return buffer;
}

void World::Tick(float wallDelta) {
  // Each phase's cost: one steady clock read as it ends (FrameTimings, read by the stats line
  // and the inspector).
  using Clock = std::chrono::steady_clock;
  const Clock::time_point begin = Clock::now();
  const uint64_t allocationsBefore = AllocationCount();
  Clock::time_point mark = begin;
  auto lap = [&](FramePhase phase) {
    Clock::time_point now = Clock::now();
    timing_.seconds[static_cast<size_t>(phase)] = std::chrono::duration<float>(now - mark).count();
    mark = now;
  };
  // A held World runs its frames with no time passing, except the frames stepped through.
  const bool still = held_ && heldSteps_ == 0;
  if (held_ && !still) --heldSteps_;
  time_.Step(still ? 0 : FrameDelta(wallDelta));
  EachSystem("Input", [&](WorldSystem& s) { s.Input(*this); });
  lap(FramePhase::Input);
  RunStarts();
  lap(FramePhase::Starts);
  fixedAccumulator_ += time_.deltaTime;
  const float step = settings_.fixedStep;
  timing_.fixedSteps = 0;
  // A small tolerance keeps float sums such as 0.02 + 0.02 + ... from losing a step.
  while (fixedAccumulator_ + 1e-6 >= step) {
    fixedAccumulator_ -= step;
    ++timing_.fixedSteps;
    EachSystem("FixedStep", [&](WorldSystem& s) { s.FixedStep(*this, step); });
  }
  lap(FramePhase::Physics);
  RunUpdates();
  lap(FramePhase::Updates);
  EachSystem("Routines", [&](WorldSystem& s) { s.Routines(*this); });
  lap(FramePhase::Routines);
  EachSystem("Tweens", [&](WorldSystem& s) { s.Tweens(*this); });
  lap(FramePhase::Tweens);
  EachSystem("Render", [&](WorldSystem& s) { s.Render(*this); });
  lap(FramePhase::Render);
  EachSystem("FrameEnd", [&](WorldSystem& s) { s.FrameEnd(*this); });
  lap(FramePhase::FrameEnd);
  RemoveDestroyed();
  lap(FramePhase::Cleanup);
  timing_.totalSeconds = std::chrono::duration<float>(mark - begin).count();
  timing_.allocations = AllocationCount() - allocationsBefore;
  ++time_.frameCount;
}

void World::SetHeld(bool held) {
  held_ = held;
  heldSteps_ = 0;
}

void World::EachSystem(const char* phase, const std::function<void(WorldSystem&)>& run) {
  // A game fault that reaches a system (a UI listener, a bus handler behind it) is logged and
  // ends only that system's share of the phase; the frame goes on.
  // By index: a phase may install systems (a scene loaded from a routine or from input).
  for (size_t i = 0; i < systems_.size(); ++i) {
    try {
      run(*systems_[i]);
    } catch (const std::exception& e) {
      Log::Error(std::string(phase) + " failed: " + e.what());
    }
  }
}

void World::RunStarts() {
  // The list's deferred head: components switched off before their start, none switched on again
  // since. Each frame would put them back in the same order with nothing between them, so they
  // stay where they are, unvisited, until one of them is switched on: then all are visited.
  if (deferredWoken_) {
    for (size_t i = 0; i < deferredHead_; ++i)
      if (Component* c = pendingStart_[i].get()) c->startDeferred_ = false;
    deferredHead_ = 0;
    deferredWoken_ = false;
  }
  // Moved to a kept buffer: components enabled by an OnStart wait for the next frame.
  startBuffer_.clear();
  auto tail = pendingStart_.begin() + static_cast<std::ptrdiff_t>(deferredHead_);
  std::move(tail, pendingStart_.end(), std::back_inserter(startBuffer_));
  pendingStart_.erase(tail, pendingStart_.end());
  for (auto& ref : startBuffer_) {
    Component* c = ref.get();
    if (!c || c->started_) continue;
    if (!c->isActiveAndEnabled()) {
      pendingStart_.push_back(std::move(ref));  // starts when it is next enabled
      continue;
    }
    c->started_ = true;
    RunHook(*c, "OnStart", [&] { c->OnStart(); });
  }
  // Switched off and not started: the head grows by those that follow it.
  for (; deferredHead_ < pendingStart_.size(); ++deferredHead_) {
    Component* c = pendingStart_[deferredHead_].get();
    if (!c) continue;
    if (c->live_ || c->started_) break;
    c->startDeferred_ = true;
  }
}

void World::RunUpdates() {
  size_t count = updatables_.size();  // components added during updates wait for the next frame
  bool dropped = false;
  for (size_t i = 0; i < count; ++i) {
    if (!mayUpdate_[i]) continue;
    Component* c = updatables_[i];
    if (!c->live_) {
      mayUpdate_[i] = 0;  // until it comes alive again (ComponentBecameLive)
      continue;
    }
    if (!c->started_ || !c->isActiveAndEnabled()) continue;
    RunHook(*c, "OnUpdate", [&] { c->OnUpdate(); });
    // The hook may have destroyed the component (a scene replaced): then its entry is empty.
    if (updatables_[i] == c && !c->updates_) {
      // A type without an update of its own leaves the list; the others keep their order.
      ForgetUpdatable(*c);
      dropped = true;
    }
  }
  if (dropped) SweepUpdatables();
}

void World::DestroyNow(SceneObject* object) {
  destroyedSinceSweep_ = true;
  ++removals_;
  // The list is kept between destructions (a destruction from a hook of this one gets its own).
  std::vector<SceneObject*> all = std::move(doomed_);
  all.clear();
  CollectDepthFirst(*object, all);
  for (SceneObject* o : all) {
    o->destroyPending_ = o->destroying_ = true;
    for (auto& c : o->components_) c->objectDestroying_ = true;
  }
  for (SceneObject* o : all)
    for (auto& c : o->components_)
      if (c->live_) {
        c->live_ = false;
        RunHook(*c, "OnDisable", [&] { c->OnDisable(); });
      }
  for (SceneObject* o : all)
    for (auto& c : o->components_)
      if (c->created_) RunHook(*c, "OnDestroy", [&] { c->OnDestroy(); });
  auto owned = object->Detach();
  owned.reset();
  all.clear();
  if (all.capacity() > doomed_.capacity()) doomed_ = std::move(all);
}

void World::RemoveDestroyed() {
  // The update list loses its dead entries only in frames that removed something, or after a
  // scene was replaced.
  bool swept = destroyedSinceSweep_ || !componentDestroyQueue_.empty() || !destroyQueue_.empty();
  destroyedSinceSweep_ = false;
  while (!componentDestroyQueue_.empty()) {
    auto queue = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& ref : queue) {
      Component* c = ref.get();
      if (!c) continue;
      if (c->live_) {
        c->live_ = false;
        RunHook(*c, "OnDisable", [&] { c->OnDisable(); });
      }
      if (c->created_) RunHook(*c, "OnDestroy", [&] { c->OnDestroy(); });
      auto& list = c->object_->components_;
      std::erase_if(list, [&](auto& p) { return p.get() == c; });
    }
  }
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : queue)
      if (SceneObject* o = ref.get()) DestroyNow(o);
  }
  if (swept) SweepUpdatables();
}

void World::SweepUpdatables() {
  size_t kept = 0;
  for (size_t i = 0; i < updatables_.size(); ++i) {
    Component* c = updatables_[i];
    if (!c) continue;
    c->updateSlot_ = kept;
    mayUpdate_[kept] = mayUpdate_[i];
    updatables_[kept++] = c;
  }
  updatables_.resize(kept);
  mayUpdate_.resize(kept);
}

}  // namespace engine
