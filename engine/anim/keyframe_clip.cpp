/*
 * Reads bone animation clips from JSON and samples them at a given time. Parse sorts each track's
 * keys, works out the rotation spans from the sorted keys and then makes room for the kept poses,
 * an order the later steps depend on. Sampling goes through Locate, which picks two keys and a
 * fraction, then Ease, then a blend. SamplePose does this for whole clips and keeps the latest
 * results in mutable slots, so repeated requests for one time cost a lookup.
 */
#include "engine/anim/keyframe_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/core/json_value.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using nlohmann::json;
namespace jv = json_value;

// A key is [time, x, y, z], the time within the longest clip, the values finite.
float ReadKey(const json& key, Vec3& value) {
  // Throws on the first bad part, possibly with `value` half filled; ReadKeys adds a key only
  // after this returns, so the partial value is discarded.
  if (!key.is_array() || key.size() != 4) throw JsonValueError(key, "is not [time, x, y, z]");
  float time = 0;
  for (size_t i = 0; i < 4; ++i) {
    try {
      float n = i == 0 ? jv::Number(key[i], 0, KeyframeClip::kMaxLength)
                       : jv::Number(key[i], -KeyframeClip::kMaxValue, KeyframeClip::kMaxValue);
      if (i == 0)
        time = n;
      else
        value[static_cast<int>(i) - 1] = n;
    } catch (const JsonValueError& e) {
      // Rethrown with the element's index in the path, so that the log points at the faulty number
      // and not just at its key.
      throw JsonValueError(jv::Pointer("", i), e);
    }
  }
  return time;
}

// `convert` turns the three numbers into the stored type: Euler degrees to a quaternion for
// rotations, unchanged for positions. A missing channel gives no keys, which means the bone stays
// at rest there. One bad key costs only itself. The result is in time order, as LastTime and
// Locate need, and keys with equal times keep their file order.
template <typename V, typename Convert>
std::vector<Keyframe<V>> ReadKeys(const json& track, const char* channel, const std::string& file,
                                  const std::string& at, Convert convert) {
  std::vector<Keyframe<V>> keys;
  if (!track.contains(channel)) return keys;
  const json& list = track[channel];
  std::string here = jv::Pointer(at, channel);
  if (!list.is_array()) {
    Log::Error(jv::Where(file, here, jv::Text(list) + " is not a list of keys; it is ignored"));
    return keys;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    try {
      Vec3 value;
      float time = ReadKey(list[i], value);
      keys.push_back({time, convert(value)});
    } catch (const JsonValueError& e) {
      Log::Error(jv::Where(file, jv::Pointer(here, i) + e.below(),
                           std::string(e.what()) + "; the key is left out"));
    }
  }
  // Files are written in time order; a stray key is put in its place rather than dropped.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
  return keys;
}

template <typename V>
float LastTime(const std::vector<Keyframe<V>>& keys) {
  return keys.empty() ? 0 : keys.back().time;
}

// glm::slerp(x, y, a)'s terms that do not depend on a, made the way it makes them.
RotationSpan SpanBetween(const Quat& x, const Quat& y) {
  RotationSpan span;
  span.to = y;
  float cosTheta = glm::dot(x, y);
  // A quaternion and its negation are the same rotation, so a negative cosine means the other sign
  // is nearer. With a cosine of -0.8 the target is negated and the cosine becomes 0.8, giving an
  // angle of about 0.64 and a sine of 0.6.
  if (cosTheta < 0) {
    span.to = -y;
    cosTheta = -cosTheta;
  }
  // For nearly equal keys the sine would be close to zero and Slerp divides by it, so they are
  // blended linearly and the angle fields keep their defaults.
  span.linear = cosTheta > 1 - glm::epsilon<float>();
  if (!span.linear) {
    span.angle = glm::acos(cosTheta);
    span.sinAngle = glm::sin(span.angle);
  }
  return span;
}

// glm::slerp(x, span's second key, a), bit for bit.
Quat Slerp(const Quat& x, const RotationSpan& span, float a) {
  // Keep the order of operations as it is: regrouping the terms could change the rounding and
  // break the exact match with glm::slerp. The linear branch does not normalize its result.
  const Quat& z = span.to;
  if (span.linear)
    return Quat(glm::mix(x.w, z.w, a), glm::mix(x.x, z.x, a), glm::mix(x.y, z.y, a),
                glm::mix(x.z, z.z, a));
  return (glm::sin((1.0f - a) * span.angle) * x + glm::sin(a * span.angle) * z) / span.sinAngle;
}

// Three keys give the spans 0 to 1, 1 to 2 and 2 to 0. A single key gets a span to itself, and
// with no keys the loop never reaches the modulo.
std::vector<RotationSpan> SpansOf(const std::vector<Keyframe<Quat>>& keys) {
  std::vector<RotationSpan> spans;
  for (size_t i = 0; i < keys.size(); ++i)
    spans.push_back(SpanBetween(keys[i].value, keys[(i + 1) % keys.size()].value));
  return spans;
}

}  // namespace

KeyframeClip KeyframeClip::Parse(const json& file, std::string_view where) {
  KeyframeClip clip;
  std::string at(where);
  if (file.contains("easing")) {
    const json& easing = file["easing"];
    // Smooth is already the clip's default, so only "linear" changes anything; a value that is
    // neither, string or not, is logged.
    if (easing == "linear")
      clip.easing_ = Easing::Linear;
    else if (easing != "smooth")
      Log::Error(jv::Where(at, "/easing",
                           jv::Text(easing) + " is not \"smooth\" or \"linear\"; smooth is used"));
  }
  const json& tracks = file.contains("tracks") ? file["tracks"] : json::object();
  if (!tracks.is_object())
    Log::Error(jv::Where(at, "/tracks", jv::Text(tracks) + " does not map bone paths to keys"));
  float last = 0;
  if (tracks.is_object()) {
    for (auto& [path, body] : tracks.items()) {
      std::string here = jv::Pointer("/tracks", path);
      if (!body.is_object()) {
        Log::Error(jv::Where(at, here,
                             jv::Text(body) + " is not a track of rotation and position "
                                              "keys; it is left out"));
        continue;
      }
      BoneTrack track;
      track.path = path;
      track.rotation = ReadKeys<Quat>(body, "rotation", at, here, QuatFromEuler);
      track.position = ReadKeys<Vec3>(body, "position", at, here, [](const Vec3& v) { return v; });
      track.rotationSpans = SpansOf(track.rotation);
      // A track left without keys is dropped, so every track in the clip has at least one channel
      // to sample.
      if (track.rotation.empty() && track.position.empty()) continue;
      last = std::max({last, LastTime(track.rotation), LastTime(track.position)});
      clip.tracks_.push_back(std::move(track));
    }
  }
  clip.length_ = last;
  if (file.contains("length")) {
    try {
      float length = jv::Number(file["length"], 0, kMaxLength);
      // Zero passes the range check but counts as unset, leaving the last key's time. A length
      // beyond the last key gives a looping clip time to return: keys ending at 0.8 with length 1
      // leave 0.2 seconds, if the first key is at 0.
      if (length > 0) clip.length_ = length;
    } catch (const JsonValueError& e) {
      Log::Error(jv::Where(at, "/length", std::string(e.what()) + "; the last key's time is used"));
    }
  }
  // Must come after the last track is added, since the pose arrays are sized by the track count.
  clip.MakeRoomForPoses();
  return clip;
}

std::shared_ptr<const KeyframeClip> KeyframeClip::Load(Resources& resources,
                                                       std::string_view path) {
  const Asset* asset = resources.Load(path, AssetKind::Data);
  if (!asset || asset->dataKind != "clip") {
    Log::Error("animation: no clip at " + std::string(path));
    return nullptr;
  }
  // The kind check above matters here: the cast below does not verify what `decoded` holds.
  if (!asset->decoded)
    asset->decoded = std::make_shared<KeyframeClip>(Parse(*asset->json, asset->path + ".json"));
  return std::static_pointer_cast<const KeyframeClip>(asset->decoded);
}

int KeyframeClip::TrackIndex(std::string_view path) const {
  for (size_t i = 0; i < tracks_.size(); ++i)
    if (tracks_[i].path == path) return static_cast<int>(i);
  return -1;
}

// The smooth curve keeps 0, 0.5 and 1 in place and is flat at both ends, so motion slows at each
// key; 0.25 becomes 0.15625.
float KeyframeClip::Ease(float t) const {
  return easing_ == Easing::Smooth ? t * t * (3 - 2 * t) : t;
}

// The keys must be sorted and not empty, since `last` would wrap round for an empty list;
// SamplePose checks for that before sampling.
template <typename V>
KeyframeClip::Span KeyframeClip::Locate(const std::vector<Keyframe<V>>& keys, float time,
                                        bool loop) const {
  size_t last = keys.size() - 1;
  // Times outside the clip (or not numbers at all) read as its ends; the search stays in the keys.
  if (!std::isfinite(time)) time = 0;
  if (time >= keys[last].time || time < keys[0].time) {
    // Without looping, the nearest end key is held: both indices name it and the fraction is 0.
    if (!loop) return {time < keys[0].time ? 0 : last, time < keys[0].time ? 0 : last, 0};
    // The wrap segment: from the last key to the first one, one clip length later.
    float span = keys[0].time + length_ - keys[last].time;
    // A time before the first key belongs to the wrap begun in the previous cycle, hence the added
    // length. With keys at 0.25 and 0.75 and length 1 the wrap lasts 0.5: time 0.875 gives 0.25,
    // and time 0.125 gives 0.75.
    float into =
        time >= keys[last].time ? time - keys[last].time : time + length_ - keys[last].time;
    return {last, 0, span > 0 ? std::clamp(into / span, 0.0f, 1.0f) : 0};
  }
  // Finds the first key later than `time`, so among keys sharing a time the last one starts the
  // segment. For keys at 0 and 0.5, time 0.125 gives the fraction 0.25.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe<V>& k) { return t < k.time; });
  size_t to = std::clamp<size_t>(static_cast<size_t>(next - keys.begin()), 1, last);
  size_t from = to - 1;
  float span = keys[to].time - keys[from].time;
  return {from, to, span > 0 ? (time - keys[from].time) / span : 0};
}

Quat KeyframeClip::SampleRotation(const BoneTrack& track, float time, bool loop) const {
  Span s = Locate(track.rotation, time, loop);
  const Quat& from = track.rotation[s.from].value;
  // A segment to the next key, or the wrap from the last to the first, has its span made.
  const size_t last = track.rotation.size() - 1;
  // A track whose spans were not made alongside its keys still samples correctly through
  // glm::slerp, as does a held end key, where both indices are equal.
  const bool spanned = track.rotationSpans.size() == track.rotation.size() &&
                       (s.to == s.from + 1 || (s.from == last && s.to == 0));
  if (spanned) return Slerp(from, track.rotationSpans[s.from], Ease(s.t));
  return glm::slerp(from, track.rotation[s.to].value, Ease(s.t));
}

Vec3 KeyframeClip::SamplePosition(const BoneTrack& track, float time, bool loop) const {
  Span s = Locate(track.position, time, loop);
  return glm::mix(track.position[s.from].value, track.position[s.to].value, Ease(s.t));
}

// Sizes every slot up front so that SamplePose can write by index without allocating. The identity
// rotation and zero position stay in place for channels a track does not have.
void KeyframeClip::MakeRoomForPoses() {
  for (KeptPose& kept : kept_) {
    kept.made = false;
    kept.pose.rotation.assign(tracks_.size(), Quat(1, 0, 0, 0));
    kept.pose.unitRotation.assign(tracks_.size(), Quat(1, 0, 0, 0));
    kept.pose.position.assign(tracks_.size(), Vec3(0));
    kept.pose.placement.assign(tracks_.size(), PlacementMemo());
  }
}

const KeyframeClip::Pose& KeyframeClip::SamplePose(float time, bool loop) const {
  uint32_t timeBits;
  // Comparing bits rather than floats lets even a NaN time find its kept pose, while 0 and -0 take
  // separate slots.
  std::memcpy(&timeBits, &time, sizeof timeBits);
  ++uses_;
  KeptPose* oldest = &kept_[0];
  for (KeptPose& kept : kept_) {
    if (kept.made && kept.timeBits == timeBits && kept.loop == loop) {
      kept.lastUse = uses_;
      return kept.pose;
    }
    // Slots not yet used have lastUse 0 and so are taken first; after that the least recently used
    // pose is overwritten, which is what ends the life of references to it.
    if (kept.lastUse < oldest->lastUse) oldest = &kept;
  }
  KeptPose& kept = *oldest;
  kept.timeBits = timeBits;
  kept.loop = loop;
  kept.made = true;
  kept.lastUse = uses_;
  for (size_t i = 0; i < tracks_.size(); ++i) {
    const BoneTrack& track = tracks_[i];
    if (!track.rotation.empty()) {
      kept.pose.rotation[i] = SampleRotation(track, time, loop);
      kept.pose.unitRotation[i] = glm::normalize(kept.pose.rotation[i]);
    }
    if (!track.position.empty()) kept.pose.position[i] = SamplePosition(track, time, loop);
  }
  return kept.pose;
}

}  // namespace engine
