/*
 * Turns a polyline that may hold points at infinity into finite points to draw, and keeps the line
 * on the renderer's list while it is enabled. SetPositionAtInfinity writes an infinite value into
 * points and keeps the exact direction beside it in farPoints_. DrawnPoints later gets that
 * direction back through DirectionToward and ends the line with OntoFarPlane. Because points is
 * public, farPoints_ can differ from it in length or be out of date, so reads check both size and
 * stored bits.
 */
#include "engine/render/line_renderer.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

constexpr float kNoCameraDistance = 1000;

bool IsFinite(const Vec3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Compares bits because a zero direction component times infinity is NaN, and NaN never equals
// itself under ==.
bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

// Where a line from `from` along `direction` meets the camera's far plane (just inside it, so
// the end is not clipped away).
Vec3 OntoFarPlane(const Vec3& from, const Vec3& direction, const Camera* camera) {
  if (!camera) return from + direction * kNoCameraDistance;
  Vec3 forward = camera->transform().forward();
  float along = glm::dot(direction, forward);
  // A line running parallel to the far plane or back past the camera never meets it ahead, so it
  // gets a fixed length instead of a division by about zero.
  if (along <= 1e-4f) return from + direction * camera->farClip;
  float depth = glm::dot(from - camera->transform().position(), forward);
  // With farClip 200 the target depth is 198; from depth 20 with along 0.5, t is (198 - 20) / 0.5
  // = 356.
  float t = (camera->farClip * 0.99f - depth) / along;
  // A start already beyond the target depth gives a negative t; clamping stops the line from
  // running backwards.
  return from + direction * std::max(t, 0.0f);
}

}  // namespace

void LineRenderer::Describe(Fields<LineRenderer>& f) {
  f.Add("points", &LineRenderer::points)
      .Add("startWidth", &LineRenderer::startWidth, FieldRange{0, 1000})
      .Add("endWidth", &LineRenderer::endWidth, FieldRange{0, 1000})
      .Add("color", &LineRenderer::color);
}

void LineRenderer::SetPositionCount(int count) {
  if (count < 0) throw std::out_of_range("LineRenderer: negative position count");
  points.resize(count, Vec3(0));
  farPoints_.resize(count);
}

void LineRenderer::SetPosition(int index, const Vec3& point) {
  if (index < 0 || index >= positionCount())
    throw std::out_of_range("LineRenderer: no position " + std::to_string(index));
  points[index] = point;
  // A plain write ends any direction kept for this point.
  if (static_cast<size_t>(index) < farPoints_.size()) farPoints_[index].reset();
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount())
    throw std::out_of_range("LineRenderer: no position " + std::to_string(index));
  return points[index];
}

void LineRenderer::SetPositionAtInfinity(int index, const Vec3& direction) {
  Vec3 from = index > 0 && index <= positionCount() ? points[index - 1] : Vec3(0);
  // SetPosition does the range check, before farPoints_ is touched, and clears the old direction,
  // so the new one must be stored after it.
  SetPosition(index, from + direction * std::numeric_limits<float>::infinity());
  farPoints_.resize(points.size());
  farPoints_[index] = FarPoint{points[index], direction};
}

std::optional<Vec3> LineRenderer::DirectionToward(size_t index) const {
  if (index < farPoints_.size() && farPoints_[index] &&
      SameBits(farPoints_[index]->written, points[index])) {
    Vec3 d = farPoints_[index]->direction;
    // A zero or non-finite direction cannot be normalized and falls through to the signs.
    if (glm::length(d) > 0 && IsFinite(d)) return glm::normalize(d);
  }
  // Only the signs of the infinite components survive origin + direction * infinity.
  Vec3 d(0);
  // NaN components count as zero: (inf, NaN, inf) gives (1, 0, 1), normalized to about (0.707, 0,
  // 0.707).
  for (int i = 0; i < 3; ++i)
    if (std::isinf(points[index][i])) d[i] = points[index][i] > 0 ? 1.0f : -1.0f;
  if (d == Vec3(0)) return std::nullopt;
  return glm::normalize(d);
}

std::vector<Vec3> LineRenderer::DrawnPoints(const Camera* camera) const {
  std::vector<Vec3> out;
  DrawnPoints(camera, out);
  return out;
}

void LineRenderer::DrawnPoints(const Camera* camera, std::vector<Vec3>& out) const {
  out.clear();
  out.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    if (IsFinite(points[i])) {
      out.push_back(points[i]);
      continue;
    }
    // A point at infinity needs a finite point to start from and a direction to go in.
    if (out.empty()) continue;
    // The start is the last point kept, not points[i - 1], which may have been left out.
    if (auto d = DirectionToward(i)) out.push_back(OntoFarPlane(out.back(), *d, camera));
  }
}

void LineRenderer::OnCreate() { MakeRoom(); }

void LineRenderer::OnEnable() {
  MakeRoom();
  renderer_->Add(*this);
}

void LineRenderer::MakeRoom() {
  // A set renderer_ also marks the room as reserved, so OnCreate and OnEnable can both call this.
  if (renderer_) return;
  renderer_ = &Renderer::Of(world());
  renderer_->MakeRoomFor(*this);
}

void LineRenderer::OnDisable() {
  if (renderer_) renderer_->Remove(*this);
}

}  // namespace engine
