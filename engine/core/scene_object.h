#pragma once
// SceneObject: a named node of a scene with a tag, a layer, an active flag, a Transform, its
// components and its ordered children. Scenes own their root objects; objects own their children.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class World;

// Hears of changes to the objects it watches: a move of the object (also through an ancestor),
// a new layer, or a setting its components report through NoteChange. Each object is reported
// once until the listener calls ClearChangeNote on it.
class ChangeListener {
 public:
  virtual void ObjectChanged(SceneObject& object) = 0;

 protected:
  ~ChangeListener() = default;
};

class SceneObject : public Tracked {
 public:
  explicit SceneObject(std::string name);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name);
  const std::string& tag() const { return tag_; }
  // Tags must be listed in the settings; an unknown tag is a programming fault and throws.
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }

  Scene* scene() const { return scene_; }
  World& world() const;
  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t index) const { return children_.at(index).get(); }
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();

  // Moves this object under `parent` (nullptr: a root of its scene). With keepWorldPose the world
  // pose stays as it was; otherwise the local placement does.
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  bool IsDescendantOf(const SceneObject& ancestor) const;
  // For building a tree outside any scene (World::Adopt takes it in): appends a child, no hooks.
  void AppendChild(std::unique_ptr<SceneObject> child);

  // This object or its first descendant, depth first, named `name` and active in the hierarchy
  // (the search starts at an object whose ancestors are active).
  SceneObject* FindActiveNamed(std::string_view name) const;
  // The descendant at a slash-separated path ("a/b/c"); empty segments are skipped.
  SceneObject* Find(std::string_view path) const;
  // Path from `root` (exclusive) to this object, or empty if this is not below root.
  std::string PathFrom(const SceneObject& root) const;

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <typename T>
  T* Get() const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroying()) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroying()) out.push_back(t);
    return out;
  }
  // This object's and its descendants' components of type T, depth first.
  template <typename T>
  std::vector<T*> GetInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // The first enabled T of GetInChildren<T>(), found without collecting the others.
  template <typename T>
  T* FirstEnabledInChildren() const {
    return activeInHierarchy() ? FirstEnabledBelow<T>() : nullptr;
  }
  template <typename T>
  T* GetInParents() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->Get<T>()) return t;
    return nullptr;
  }
  template <typename T, typename... Args>
  T* Add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  // Attaches a component; runs OnCreate and OnEnable when this object is active.
  Component* Attach(std::unique_ptr<Component> component);

  // True once Destroy was called on this object or an ancestor.
  bool destroying() const { return destroying_; }

  // One listener watches an object; Watch and Unwatch are counted, so that several components
  // of one system may watch the same object.
  void Watch(ChangeListener& listener);
  void Unwatch();
  // Tells the listener, if any, that something it watches changed (once until cleared).
  void NoteChange();
  void ClearChangeNote();
  // Whether an object below this one is watched.
  bool WatchedBelow() const { return transform_->watchedBelow_ > (watchCount_ > 0 ? 1 : 0); }

 private:
  friend class Scene;
  friend class World;
  friend class Transform;
  friend class Component;

  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroying()) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }

  template <typename T>
  T* FirstEnabledBelow() const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroying() && t->enabled()) return t;
    for (auto& ch : children_)
      if (ch->activeSelf_)
        if (T* t = ch->FirstEnabledBelow<T>()) return t;
    return nullptr;
  }

  std::unique_ptr<SceneObject> Detach();
  void SetSceneRecursive(Scene* scene);
  // Brings every component's hook state in line with the current activation.
  void RefreshActivation();
  // Tells the listeners watching this subtree that its world pose changed. A subtree whose
  // watched objects have all been told, and none has cleared its note since, is left as it is;
  // so is one that nobody watches. World poses and stamps need no walk: they are found from the
  // ancestors when read (Transform::worldStamp).
  void MarkTransformChanged();
  // After this object joined a parent (or the scene's roots): its watchers counted above, its
  // world stamp moved on, its watchers told.
  void JoinedParent();
  // watchedBelow_ of every ancestor, by `delta`; told ancestors forget it (a subtree that
  // gains a watched object has one that was not told).
  void CountWatchedAbove(int delta);
  void ForgetToldAbove();
  // The one place parent_ is set: the transform keeps its parent's transform beside it.
  void LinkParent(SceneObject* parent) {
    parent_ = parent;
    transform_->parent_ = parent ? parent->transform_.get() : nullptr;
  }
  // destroying_ of this subtree, after a Destroy or a move to another parent.
  void RefreshDestroying();

  // What a move's walk through the hierarchy touches comes first.
  // The transform is destroyed last: the children, destroyed before it, still find their
  // parent's.
  std::unique_ptr<Transform> transform_ = std::make_unique<Transform>(*this);
  std::vector<std::unique_ptr<SceneObject>> children_;
  SceneObject* parent_ = nullptr;
  bool changeNoted_ = false;
  bool activeSelf_ = true;
  bool destroying_ = false;  // destroyPending_ here or on an ancestor
  ChangeListener* listener_ = nullptr;
  bool destroyPending_ = false;
  int layer_ = 0;
  Scene* scene_ = nullptr;
  int watchCount_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
