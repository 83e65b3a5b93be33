#pragma once
// The placement of a scene object: local position, rotation and scale relative to its parent,
// and the world pose derived from them. The hierarchy itself lives on SceneObject.

#include "engine/core/math.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return owner_; }
  Transform* parent() const;

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
  void SetLocalScale(const Vec3& s);

  Vec3 position() const { return Vec3(localToWorld()[3]); }
  Quat rotation() const { return rotationDirty_ ? ComputeRotation() : worldRotation_; }
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  Vec3 lossyScale() const { return scaleDirty_ ? ComputeScale() : worldScale_; }
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  // Turns forward toward the point, keeping `up` as the up hint.
  void LookAt(const Vec3& point, const Vec3& up = kUp);

  const Mat4& localToWorld() const { return dirty_ ? ComputeLocalToWorld() : localToWorld_; }
  Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  Vec3 TransformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
  Vec3 InverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocal() * Vec4(world, 1));
  }

  // Counts every change of the local pose below any ancestor; systems compare it to notice moves
  // made by code (physics teleports bodies whose transform changed since the last step).
  unsigned changeStamp() const {
    Seen();
    return changeStamp_;
  }

 private:
  friend class SceneObject;
  void MarkChanged();
  // The world pose from the parent's, after a change.
  const Mat4& ComputeLocalToWorld() const;
  Quat ComputeRotation() const;
  Vec3 ComputeScale() const;
  // Someone looked at this transform since it was last marked changed: its next change, or its
  // ancestors', is marked again (SceneObject::MarkTransformChanged).
  void Seen() const {
    for (const Transform* t = this; t && t->unseen_; t = t->parent()) t->unseen_ = false;
  }

  SceneObject& owner_;
  // The world pose, computed on first use after a change of this transform or an ancestor's.
  mutable bool dirty_ = true;
  mutable bool rotationDirty_ = true;
  mutable bool scaleDirty_ = true;
  mutable bool unseen_ = false;  // marked changed, with its whole subtree, and not looked at since
  unsigned changeStamp_ = 0;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1, 1, 1};
  mutable Mat4 localToWorld_{1};
};

}  // namespace engine
