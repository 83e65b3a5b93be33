/*
 * Moves, activates, finds and watches the nodes of a scene tree, keeping what follows from the
 * ancestors in step. A move runs Detach, LinkParent and JoinedParent in that order, because watch
 * counts must leave the old ancestors before the link is cut and reach the new ones after it is
 * set. Hooks run only inside a scene: Attach starts one component, RefreshActivation a whole
 * subtree, and both set their flags before calling out because a hook may change the tree again.
 * Notices go from MarkTransformChanged through NoteChange to the listener, once until
 * ClearChangeNote.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/run_hook.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Gathers the subtree parents first. The entries are Refs, so one whose component is removed by a
// hook during the walk reads null instead of dangling.
void CollectComponents(SceneObject& o, std::vector<Ref<Component>>& out) {
  for (auto& c : o.components()) out.emplace_back(c.get());
  for (auto& ch : o.children()) CollectComponents(*ch, out);
}

}  // namespace

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

World& SceneObject::world() const {
  if (!scene_) throw std::logic_error("scene object '" + name_ + "' belongs to no scene");
  return scene_->world();
}

void SceneObject::SetName(std::string name) {
  name_ = std::move(name);
  if (scene_) world().NamedObjectMoved(name_);
}

// The list of known tags is reached through the scene, so a tag set on an object outside scenes is
// stored unchecked.
void SceneObject::SetTag(std::string tag) {
  if (scene_ && !world().settings().HasTag(tag))
    throw std::invalid_argument("unknown tag '" + tag + "' on " + name_);
  tag_ = std::move(tag);
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer >= Settings::kLayerCount)
    throw std::out_of_range("layer out of range on " + name_);
  if (layer_ == layer) return;
  layer_ = layer;
  NoteChange();
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // FindActiveNamed skips inactive objects, so one that is switched on may now come before the
  // object found earlier under the same name.
  if (active && scene_) world().ForgetFoundObject();
  RefreshActivation();
}

void SceneObject::RefreshDestroying() {
  bool destroying = destroyPending_ || (parent_ && parent_->destroying_);
  // Each flag below follows from the one above it: a subtree whose root keeps its flag keeps
  // them all (a tree built bottom up is not walked again at each level).
  if (destroying == destroying_) return;
  destroying_ = destroying;
  for (auto& c : components_) c->objectDestroying_ = destroying_;
  for (auto& ch : children_) ch->RefreshDestroying();
}

int SceneObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

// The index is the place after the move. In [A, B, C, D], moving A to 2 first leaves [B, C, D],
// then inserts to give [B, C, A, D]. An index out of range is clamped to the first or last place.
void SceneObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int from = siblingIndex();
  if (from < 0) return;
  world().ForgetFoundObject();
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto owned = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(owned));
}

void SceneObject::SetAsLastSibling() {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

std::unique_ptr<SceneObject> SceneObject::Detach() {
  if (parent_) {
    // The count is taken off while the transform still links to the old ancestors; after
    // LinkParent(nullptr) the walk upwards would find none of them.
    if (int watched = transform_->watchedBelow_; watched > 0) CountWatchedAbove(-watched);
    transform_->KeepStampWhileDetached();
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    auto owned = std::move(*it);
    list.erase(it);
    // scene_ stays set here: SetParent still needs it to add the object to the roots.
    LinkParent(nullptr);
    return owned;
  }
  return scene_->RemoveRoot(this);
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  if (scene) scene->world().NamedObjectMoved(name_);
  for (auto& ch : children_) ch->SetSceneRecursive(scene);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->IsDescendantOf(*this)))
    throw std::invalid_argument("cannot parent " + name_ + " under its own descendant");
  // The world pose is found through the ancestors, so it is read before the object leaves them.
  Vec3 pos = transform_->position();
  Quat rot = transform_->rotation();
  Vec3 scale = transform_->lossyScale();
  bool wasActive = activeInHierarchy();

  auto owned = Detach();
  if (parent) {
    LinkParent(parent);
    SetSceneRecursive(parent->scene_);
    parent->children_.push_back(std::move(owned));
  } else {
    scene_->AddRoot(std::move(owned));
  }
  RefreshDestroying();
  if (keepWorldPose) {
    Transform* p = transform_->parent();
    Vec3 parentScale = p ? p->lossyScale() : Vec3(1);
    // The local scale is the world scale divided by the parent's, axis by axis: world 6 under -2
    // gives 6 / 2 * -1 = -3, and -3 * -2 is 6 again. The lower bound prevents a division by zero;
    // under a parent scale of 0 the sign makes the local scale 0.
    transform_->localScale_ =
        scale / glm::max(glm::abs(parentScale), Vec3(1e-6f)) * glm::sign(parentScale);
    transform_->SetPosition(pos);
    transform_->SetRotation(rot);
  }
  JoinedParent();  // after the local pose was set anew, the scale too
  // Hooks come last, so that they see the object at its final place and pose. A move that leaves
  // the activation as it was runs none from here.
  if (wasActive != activeInHierarchy()) RefreshActivation();
}

void SceneObject::AppendChild(std::unique_ptr<SceneObject> child) {
  if (scene_ || child->scene_) throw std::logic_error("AppendChild is for trees outside scenes");
  child->LinkParent(this);
  child->RefreshDestroying();
  SceneObject* raw = child.get();
  children_.push_back(std::move(child));
  raw->JoinedParent();
}

SceneObject* SceneObject::FindActiveNamed(std::string_view name) const {
  if (!activeSelf_) return nullptr;
  if (name_ == name) return const_cast<SceneObject*>(this);
  for (auto& ch : children_)
    if (SceneObject* found = ch->FindActiveNamed(name)) return found;
  return nullptr;
}

// Follows the first child of each name and does not go back: if the first of two children "a" has
// no "b", "a/b" gives null even when the second has one. An empty path gives this object.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (segment.empty()) continue;
    const SceneObject* next = nullptr;
    for (auto& ch : current->children_)
      if (ch->name_ == segment) {
        next = ch.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<SceneObject*>(current);
}

// Builds the path from the end: "c", then "b/c". The result is empty both for root itself and for
// an object outside its subtree.
std::string SceneObject::PathFrom(const SceneObject& root) const {
  std::string path;
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (o == &root) return path;
    path = path.empty() ? o->name_ : o->name_ + "/" + path;
  }
  return {};
}

// The component is linked and listed before its hooks run, so a hook can already reach its object
// and be found on it. On an inactive object, or outside a scene, the hooks wait for a later
// RefreshActivation.
Component* SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->object_ = this;
  raw->transform_ = transform_.get();
  raw->objectDestroying_ = destroying_;
  components_.push_back(std::move(component));
  if (activeInHierarchy() && scene_) {
    if (!raw->created_) {
      raw->created_ = true;
      RunHook(*raw, "OnCreate", [&] { raw->OnCreate(); });
    }
    // OnCreate may have disabled the component, deactivated the object or caused a nested walk
    // that already enabled it, so every condition is read anew.
    if (Ref<Component>(raw) && raw->enabled_ && !raw->live_ && activeInHierarchy() &&
        !raw->destroying()) {
      raw->live_ = true;
      world().ComponentBecameLive(*raw);
      RunHook(*raw, "OnEnable", [&] { raw->OnEnable(); });
    }
  }
  return raw;
}

void SceneObject::RefreshActivation() {
  if (!scene_) return;
  World& w = world();
  std::vector<Ref<Component>>& all = w.BeginActivationWalk();
  // Pairs EndActivationWalk with the begin above on every way out, also when a hook throws
  // something RunHook does not catch.
  struct WalkEnd {
    World& w;
    ~WalkEnd() { w.EndActivationWalk(); }
  } walkEnd{w};
  CollectComponents(*this, all);
  // Creation first, parents before children, so that every component of a newly active tree
  // exists before any of them is enabled.
  for (auto& ref : all) {
    Component* c = ref.get();
    if (!c || c->created_ || c->destroying() || !c->object_->activeInHierarchy()) continue;
    c->created_ = true;
    RunHook(*c, "OnCreate", [&] { c->OnCreate(); });
  }
  for (auto& ref : all) {
    Component* c = ref.get();
    if (!c) continue;
    // Worked out just before use, since hooks of earlier components may have changed it. Comparing
    // it with live_ keeps OnEnable and OnDisable alternating, even when a nested walk got here
    // first.
    bool want = c->created_ && c->enabled_ && !c->destroying() && c->object_->activeInHierarchy();
    if (want && !c->live_) {
      c->live_ = true;
      c->world().ComponentBecameLive(*c);
      RunHook(*c, "OnEnable", [&] { c->OnEnable(); });
    } else if (!want && c->live_) {
      c->live_ = false;
      RunHook(*c, "OnDisable", [&] { c->OnDisable(); });
    }
  }
}

void SceneObject::MarkTransformChanged() {
  // Told means: every watched object below has been told, and has not cleared its note since.
  // Clearing a note (or watching anew) forgets it on the object and its ancestors.
  Transform& t = *transform_;
  if (t.watchedBelow_ == 0 || t.told_) return;
  // Set before the notice goes out: a listener that calls ClearChangeNote from ObjectChanged
  // resets it, and setting it afterwards would silence the next move.
  t.told_ = true;
  NoteChange();
  for (auto& ch : children_)
    if (ch->transform_->watchedBelow_ > 0 && !ch->transform_->told_) ch->MarkTransformChanged();
}

// Counting comes first: it clears told_ on the new ancestors, which now have a watched object that
// may not have been told through them.
void SceneObject::JoinedParent() {
  if (int watched = transform_->watchedBelow_; watched > 0) CountWatchedAbove(watched);
  transform_->KeepStampUnder(parent_ ? parent_->transform_.get() : nullptr);
  MarkTransformChanged();
}

void SceneObject::CountWatchedAbove(int delta) {
  for (Transform* t = transform_->parent_; t; t = t->parent_) {
    t->watchedBelow_ += delta;
    // Losing a watched object cannot leave an untold one behind, so told_ is dropped only when the
    // count grows.
    if (delta > 0) t->told_ = false;
  }
}

void SceneObject::ForgetToldAbove() {
  // A told object's watched descendants are all told: the first one that is not ends the walk.
  for (Transform* t = transform_.get(); t && t->told_; t = t->parent_) t->told_ = false;
}

// Both flags must go: with told_ left set here or on an ancestor, MarkTransformChanged would stop
// there and the listener would miss the next move.
void SceneObject::ClearChangeNote() {
  changeNoted_ = false;
  ForgetToldAbove();
}

void SceneObject::Watch(ChangeListener& listener) {
  if (listener_ && listener_ != &listener)
    throw std::logic_error("scene object '" + name_ + "' is watched by another listener");
  listener_ = &listener;
  // Only the first watch counts upwards: watchedBelow_ counts watched objects, this one included,
  // so three watches on one object add 1.
  if (watchCount_++ == 0) {
    // The new listener hears of the next move.
    ++transform_->watchedBelow_;
    transform_->told_ = false;
    CountWatchedAbove(1);
  }
}

// The last Unwatch undoes what the first Watch did; a surplus call does nothing. The note is
// cleared too, or a later listener would hear nothing until it cleared a note it never got.
void SceneObject::Unwatch() {
  if (watchCount_ > 0 && --watchCount_ == 0) {
    listener_ = nullptr;
    changeNoted_ = false;
    --transform_->watchedBelow_;
    CountWatchedAbove(-1);
  }
}

void SceneObject::NoteChange() {
  if (!listener_ || changeNoted_) return;
  // Set before the call, so a change made inside ObjectChanged does not call the listener again.
  changeNoted_ = true;
  listener_->ObjectChanged(*this);
}

}  // namespace engine
