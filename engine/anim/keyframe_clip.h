#pragma once
// KeyframeClip: an animation of bones given by their slash paths below the animated object. Each
// track holds keyframes of the bone's local rotation and, optionally, its local position.
//
// Clip file: { "kind": "clip", "length": seconds (default: the last key's time),
//   "easing": "smooth" (default: each segment eases in and out) or "linear",
//   "tracks": { "Skelet.c/root/pelvis": { "rotation": [[t, x, y, z], ...],
//                                         "position": [[t, x, y, z], ...] }, ... } }
// Rotations are Euler degrees; times are seconds from the clip's start. A looping clip runs from
// its last key back to its first over the time left before `length`.

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace engine {

class Resources;

template <typename V>
struct Keyframe {
  float time = 0;
  V value{};
};

// What glm::slerp works out from a segment's two keys alone, worked out once per segment.
struct RotationSpan {
  Quat to;  // the second key, or its negation: the short way round
  float angle = 0;
  float sinAngle = 1;
  bool linear = true;  // the keys so close that slerp blends them linearly
};

struct BoneTrack {
  std::string path;
  std::vector<Keyframe<Quat>> rotation;  // empty: the clip leaves the rotation at rest
  std::vector<Keyframe<Vec3>> position;  // empty: the clip leaves the position at rest
  // Index for index with `rotation`: from each key to the next, the last to the first.
  std::vector<RotationSpan> rotationSpans;
};

class KeyframeClip {
 public:
  enum class Easing { Linear, Smooth };
  static constexpr float kMaxLength = 3600;  // seconds; key times and lengths beyond are faults
  static constexpr float kMaxValue = 1e6f;   // degrees or units; keys beyond are faults

  // Builds a clip from its file. Faulty keys and tracks are logged with `where` (the file name)
  // and the JSON pointer, and skipped; a faulty length gives the last key's time.
  static KeyframeClip Parse(const nlohmann::json& file, std::string_view where);
  // The clip at a resource path, parsed once and kept with the asset; nullptr, after logging,
  // when there is no clip there.
  static std::shared_ptr<const KeyframeClip> Load(Resources& resources, std::string_view path);

  float length() const { return length_; }
  Easing easing() const { return easing_; }
  const std::vector<BoneTrack>& tracks() const { return tracks_; }
  // Index of the track for a bone path, -1 when the clip does not animate it.
  int TrackIndex(std::string_view path) const;

  // Samples at `time` in [0, length]; `loop` joins the last key back to the first. Any other time,
  // even one that is not finite, samples an end of the clip.
  Quat SampleRotation(const BoneTrack& track, float time, bool loop) const;
  Vec3 SamplePosition(const BoneTrack& track, float time, bool loop) const;

  // Every track sampled at one time, track by track: what SampleRotation and SamplePosition give
  // (entries of tracks without that channel are left as they are), and each rotation normalized
  // as a transform keeps it.
  struct Pose {
    std::vector<Quat> rotation;
    std::vector<Quat> unitRotation;
    std::vector<Vec3> position;
    // Per track, the placement matrix of the last bone placed in this pose: the bones of figures
    // made from one template share it.
    mutable std::vector<PlacementMemo> placement;
  };
  // The pose at `time`, sampled once for every caller that asks for the same time: a crowd that
  // plays one state in step samples it once a frame. The last few times asked for are kept, in
  // room made when the clip is built; the reference holds until kKeptPoses other times are.
  const Pose& SamplePose(float time, bool loop) const;
  static constexpr size_t kKeptPoses = 4;

 private:
  struct Span {
    size_t from = 0;
    size_t to = 0;
    float t = 0;  // 0 at `from`, 1 at `to`
  };
  template <typename V>
  Span Locate(const std::vector<Keyframe<V>>& keys, float time, bool loop) const;
  float Ease(float t) const;

  void MakeRoomForPoses();

  float length_ = 0;
  Easing easing_ = Easing::Smooth;
  std::vector<BoneTrack> tracks_;

  struct KeptPose {
    uint32_t timeBits = 0;  // the time's bits: the same bits sample the same pose
    bool loop = false;
    bool made = false;
    uint64_t lastUse = 0;
    Pose pose;
  };
  mutable std::array<KeptPose, kKeptPoses> kept_;
  mutable uint64_t uses_ = 0;
};

}  // namespace engine
