#include "engine/core/transform.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "engine/core/address_sanitizer.h"
#include "engine/core/scene_object.h"
#include "engine/core/slot_pool.h"

namespace engine {

namespace {

// Under the address sanitizer every transform comes from the heap, so that it sees misuse.
constexpr bool kPooled = !kUnderAddressSanitizer;

// Never destroyed: transforms of objects that outlive main's end give their slots back to it.
SlotPool& Pool() {
  static SlotPool* pool = new SlotPool(sizeof(Transform), alignof(Transform), 1024);
  return *pool;
}

// Bit for bit: 0 and -0 differ, the same NaN does not. Setting what is already there changes
// nothing, so nothing below is marked changed.
template <typename T>
bool Same(const T& a, const T& b) {
  // Word by word through copies (the web build's library has no std::bit_cast); compilers turn
  // this into a few register compares.
  constexpr size_t kWords = sizeof(T) / sizeof(uint32_t);
  static_assert(kWords * sizeof(uint32_t) == sizeof(T));
  uint32_t x[kWords], y[kWords];
  std::memcpy(x, &a, sizeof(T));
  std::memcpy(y, &b, sizeof(T));
  uint32_t differ = 0;
  for (size_t i = 0; i < kWords; ++i) differ |= x[i] ^ y[i];
  return differ == 0;
}

}  // namespace

void* Transform::operator new(size_t size) {
  if (!kPooled) return ::operator new(size, std::align_val_t(alignof(Transform)));
  return Pool().Take();
}

void Transform::operator delete(void* p) {
  if (!kPooled) return ::operator delete(p, std::align_val_t(alignof(Transform)));
  Pool().Give(p);
}

void Transform::MarkChanged() {
  ++own_;
  ++changes_;
  if (watchedBelow_ > 0 && !told_) owner_.MarkTransformChanged();
}

void Transform::SetLocalPosition(const Vec3& p) {
  if (Same(p, localPosition_)) return;
  localPosition_ = p;
  MarkChanged();
}

void Transform::SetLocalRotation(const Quat& q) { SetNormalizedLocalRotation(glm::normalize(q)); }

void Transform::SetNormalizedLocalRotation(const Quat& unit) {
  if (Same(unit, localRotation_)) return;
  localRotation_ = unit;
  MarkChanged();
}

void Transform::SetLocalScale(const Vec3& s) {
  if (Same(s, localScale_)) return;
  localScale_ = s;
  MarkChanged();
}

uint64_t Transform::ComputeStamp() const {
  const Transform* p = parent();
  stamp_ = own_ + (p ? p->worldStamp() : 0);
  stampAt_ = changes_;
  return stamp_;
}

const Mat4& PlacementMemo::Of(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  if (made_ && Same(position, position_) && Same(rotation, rotation_) && Same(scale, scale_))
    return matrix_;
  position_ = position;
  rotation_ = rotation;
  scale_ = scale;
  made_ = true;
  matrix_ = TranslateRotateScale(position, rotation, scale);
  return matrix_;
}

const Mat4& Transform::ComputeLocalToWorld(uint64_t s, PlacementMemo* memo) const {
  const Mat4 local = memo ? memo->Of(localPosition_, localRotation_, localScale_)
                          : TranslateRotateScale(localPosition_, localRotation_, localScale_);
  Transform* p = parent();
  localToWorld_ = p ? p->localToWorld() * local : local;
  matrixAt_ = s;
  return localToWorld_;
}

Quat Transform::ComputeRotation(uint64_t s) const {
  Transform* p = parent();
  worldRotation_ = p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
  rotationAt_ = s;
  return worldRotation_;
}

Vec3 Transform::ComputeScale(uint64_t s) const {
  Transform* p = parent();
  worldScale_ = p ? p->lossyScale() * localScale_ : localScale_;
  scaleAt_ = s;
  return worldScale_;
}

void Transform::SetPosition(const Vec3& p) {
  Transform* par = parent();
  SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
  Transform* par = parent();
  SetLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::LookAt(const Vec3& point, const Vec3& up) {
  Vec3 dir = point - position();
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(LookRotation(dir, up));
}

}  // namespace engine
