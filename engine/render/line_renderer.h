#pragma once
// LineRenderer: a polyline through world points, a camera-facing ribbon whose width runs from
// startWidth at the first point to endWidth at the last, in one colour, unlit.
//
// A point with an infinite component lies at infinity: the line goes from the point before it
// toward the far plane of the main camera. Its direction is the one given to
// SetPositionAtInfinity; a point written directly (origin + direction * infinity) carries only
// the signs of its infinite components, so that form is exact only for directions along an axis
// or a diagonal.

#include <optional>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"

namespace engine {

class Camera;
class Renderer;

class LineRenderer : public Component {
 public:
  std::vector<Vec3> points;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color color{1, 1, 1, 1};

  static void Describe(Fields<LineRenderer>& f);

  int positionCount() const { return static_cast<int>(points.size()); }
  void SetPositionCount(int count);
  void SetPosition(int index, const Vec3& point);
  Vec3 GetPosition(int index) const;
  // Point `index` at infinity along `direction` from the point before it.
  void SetPositionAtInfinity(int index, const Vec3& direction);

  // The points as drawn for this camera: points at infinity moved onto its far plane (or, with
  // no camera, 1000 units out); points with no usable direction are left out.
  std::vector<Vec3> DrawnPoints(const Camera* camera) const;
  // The same into `out` (cleared first), for callers that keep a buffer from frame to frame.
  void DrawnPoints(const Camera* camera, std::vector<Vec3>& out) const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Finds the renderer and has it keep room for this line, once.
  void MakeRoom();
  std::optional<Vec3> DirectionToward(size_t index) const;

  // A direction given to SetPositionAtInfinity, valid while the point still holds what was
  // written then (the points are a public field and may be rewritten directly).
  struct FarPoint {
    Vec3 written;
    Vec3 direction;
  };

  Renderer* renderer_ = nullptr;
  std::vector<std::optional<FarPoint>> farPoints_;
};

}  // namespace engine
