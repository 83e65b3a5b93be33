#pragma once
// The placement of a scene object: local position, rotation and scale relative to its parent,
// and the world pose derived from them. The hierarchy itself lives on SceneObject.

#include <cstddef>
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class SceneObject;

// The placement matrix (TranslateRotateScale) of the last local pose it was asked for: bones of
// many figures that stand in one pose ask for the same one, and it is made once.
class PlacementMemo {
 public:
  const Mat4& Of(const Vec3& position, const Quat& rotation, const Vec3& scale);

 private:
  Vec3 position_{0};
  Quat rotation_{1, 0, 0, 0};
  Vec3 scale_{1};
  bool made_ = false;
  Mat4 matrix_{1};
};

// Transforms are read and written every frame by the ten thousand: each lies in cache lines of
// its own, grouped by what a change and a read touch, and all of them side by side in a pool of
// their own.
class alignas(64) Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  static void* operator new(size_t size);
  static void operator delete(void* p);

  SceneObject& object() const { return owner_; }
  Transform* parent() const { return parent_; }

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  // SetLocalRotation(q) for a caller that has `unit` = glm::normalize(q) already (one normalized
  // pose set on many figures): kept as it is.
  void SetNormalizedLocalRotation(const Quat& unit);
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
  void SetLocalScale(const Vec3& s);

  Vec3 position() const { return Vec3(localToWorld()[3]); }
  Quat rotation() const {
    uint64_t s = worldStamp();
    return s == rotationAt_ ? worldRotation_ : ComputeRotation(s);
  }
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  Vec3 lossyScale() const {
    uint64_t s = worldStamp();
    return s == scaleAt_ ? worldScale_ : ComputeScale(s);
  }
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  // Turns forward toward the point, keeping `up` as the up hint.
  void LookAt(const Vec3& point, const Vec3& up = kUp);

  const Mat4& localToWorld() const {
    uint64_t s = worldStamp();
    return s == matrixAt_ ? localToWorld_ : ComputeLocalToWorld(s);
  }
  // localToWorld(), this transform's own placement matrix taken from `memo` if it has to be made.
  const Mat4& localToWorld(PlacementMemo& memo) const {
    uint64_t s = worldStamp();
    return s == matrixAt_ ? localToWorld_ : ComputeLocalToWorld(s, &memo);
  }
  Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  Vec3 TransformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
  Vec3 InverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocal() * Vec4(world, 1));
  }

  // Asks for this transform's cache lines ahead of a change and a read of its world pose, so that
  // a walk over many of them waits for memory once rather than at each.
  void Prefetch() const {
    __builtin_prefetch(&localPosition_, 1);
    __builtin_prefetch(&own_, 1);
    __builtin_prefetch(&localToWorld_, 1);
  }

  // Whether an object at or below this one is watched for moves (the physics' bodies and
  // colliders, which read their world rotations).
  bool watched() const { return watchedBelow_ > 0; }

  // Changes whenever the world pose may have changed: a change of this transform's local pose
  // or scale, an ancestor's, or a new parent. Systems compare it to notice moves made by code
  // (physics teleports bodies whose transform changed since the last step).
  unsigned changeStamp() const { return static_cast<unsigned>(worldStamp()); }

 private:
  friend class SceneObject;
  // A change of the local pose or scale: counted here, and the watchers of this subtree told.
  void MarkChanged();
  // The sum of this transform's own change count and all its ancestors': it grows with every
  // change above or here, so a cache made at one value is good while the value stays. The sum is
  // kept until anything anywhere changes (changes_), so a walk over many transforms finds each
  // ancestor's once, however deep the hierarchy.
  uint64_t worldStamp() const { return stampAt_ == changes_ ? stamp_ : ComputeStamp(); }
  uint64_t ComputeStamp() const;
  // The world pose from the parent's, at world stamp `s`.
  const Mat4& ComputeLocalToWorld(uint64_t s, PlacementMemo* memo = nullptr) const;
  Quat ComputeRotation(uint64_t s) const;
  Vec3 ComputeScale(uint64_t s) const;
  // Moving to another parent: the world stamp goes on from where it was (detached, the object
  // keeps it as its own; joined, the new ancestors' sum is taken off), one higher each time.
  void KeepStampWhileDetached() {
    own_ = worldStamp() + 1;
    ++changes_;
  }
  void KeepStampUnder(const Transform* parent) {
    own_ += 1 - (parent ? parent->worldStamp() : 0);
    ++changes_;
  }

  // Changes of any transform's local pose or parent, in this process.
  static inline uint64_t changes_ = 1;

  // A change of the local pose touches the first two cache lines; a read of the world stamp or
  // of a world rotation already made, the second only; a world matrix, the third.
  // SceneObject's: watched objects in this subtree, this one included, and whether all of them
  // have been told of a move (SceneObject::MarkTransformChanged).
  int watchedBelow_ = 0;
  bool told_ = false;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  SceneObject& owner_;

  alignas(64) uint64_t own_ = 0;  // changes of this transform's local pose or parent
  mutable uint64_t stamp_ = 0;    // worldStamp(), as of changes_ == stampAt_
  mutable uint64_t stampAt_ = 0;
  Transform* parent_ = nullptr;  // the parent object's, kept by SceneObject::LinkParent
  mutable uint64_t matrixAt_ = ~uint64_t{0};  // the world stamps the caches were made at
  mutable uint64_t rotationAt_ = ~uint64_t{0};
  mutable Quat worldRotation_{1, 0, 0, 0};

  alignas(64) mutable Mat4 localToWorld_{1};
  mutable uint64_t scaleAt_ = ~uint64_t{0};
  mutable Vec3 worldScale_{1, 1, 1};
};

}  // namespace engine
