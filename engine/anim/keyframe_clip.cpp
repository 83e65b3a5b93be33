#include "engine/anim/keyframe_clip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using nlohmann::json;

// A key is [time, x, y, z]; anything else is reported by the caller.
bool ReadKey(const json& key, float& time, Vec3& value) {
  if (!key.is_array() || key.size() != 4) return false;
  for (const json& n : key)
    if (!n.is_number()) return false;
  time = key[0].get<float>();
  value = {key[1].get<float>(), key[2].get<float>(), key[3].get<float>()};
  return true;
}

template <typename V, typename Convert>
std::vector<Keyframe<V>> ReadKeys(const json& track, const char* channel, const std::string& what,
                                  Convert convert) {
  std::vector<Keyframe<V>> keys;
  if (!track.contains(channel)) return keys;
  const json& list = track[channel];
  if (!list.is_array()) {
    Log::Error(what + ": " + channel + " must be a list of keys");
    return keys;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    float time = 0;
    Vec3 value;
    if (!ReadKey(list[i], time, value)) {
      Log::Error(what + ": " + channel + " key " + std::to_string(i) + " is not [time, x, y, z]");
      continue;
    }
    keys.push_back({time, convert(value)});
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

}  // namespace

KeyframeClip KeyframeClip::Parse(const json& file, std::string_view where) {
  KeyframeClip clip;
  std::string at(where);
  if (file.value("easing", "smooth") == "linear") clip.easing_ = Easing::Linear;
  const json& tracks = file.contains("tracks") ? file["tracks"] : json::object();
  if (!tracks.is_object()) Log::Error(at + ": tracks must map bone paths to keys");
  float last = 0;
  if (tracks.is_object()) {
    for (auto& [path, body] : tracks.items()) {
      std::string what = at + " " + path;
      if (!body.is_object()) {
        Log::Error(what + ": a track must hold rotation and position keys");
        continue;
      }
      BoneTrack track;
      track.path = path;
      track.rotation = ReadKeys<Quat>(body, "rotation", what, QuatFromEuler);
      track.position = ReadKeys<Vec3>(body, "position", what, [](const Vec3& v) { return v; });
      if (track.rotation.empty() && track.position.empty()) continue;
      last = std::max({last, LastTime(track.rotation), LastTime(track.position)});
      clip.tracks_.push_back(std::move(track));
    }
  }
  const json& length = file.contains("length") ? file["length"] : json();
  clip.length_ = length.is_number() && length.get<float>() > 0 ? length.get<float>() : last;
  return clip;
}

std::shared_ptr<const KeyframeClip> KeyframeClip::Load(Resources& resources,
                                                       std::string_view path) {
  const Asset* asset = resources.Load(path, AssetKind::Data);
  if (!asset || asset->dataKind != "clip") {
    Log::Error("animation: no clip at " + std::string(path));
    return nullptr;
  }
  if (!asset->decoded)
    asset->decoded = std::make_shared<KeyframeClip>(Parse(*asset->json, asset->path));
  return std::static_pointer_cast<const KeyframeClip>(asset->decoded);
}

int KeyframeClip::TrackIndex(std::string_view path) const {
  for (size_t i = 0; i < tracks_.size(); ++i)
    if (tracks_[i].path == path) return static_cast<int>(i);
  return -1;
}

float KeyframeClip::Ease(float t) const {
  return easing_ == Easing::Smooth ? t * t * (3 - 2 * t) : t;
}

template <typename V>
KeyframeClip::Span KeyframeClip::Locate(const std::vector<Keyframe<V>>& keys, float time,
                                        bool loop) const {
  size_t last = keys.size() - 1;
  if (time >= keys[last].time || time < keys[0].time) {
    if (!loop) return {time < keys[0].time ? 0 : last, time < keys[0].time ? 0 : last, 0};
    // The wrap segment: from the last key to the first one, one clip length later.
    float span = keys[0].time + length_ - keys[last].time;
    float into =
        time >= keys[last].time ? time - keys[last].time : time + length_ - keys[last].time;
    return {last, 0, span > 0 ? std::clamp(into / span, 0.0f, 1.0f) : 0};
  }
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe<V>& k) { return t < k.time; });
  size_t to = static_cast<size_t>(next - keys.begin());
  size_t from = to - 1;
  float span = keys[to].time - keys[from].time;
  return {from, to, span > 0 ? (time - keys[from].time) / span : 0};
}

Quat KeyframeClip::SampleRotation(const BoneTrack& track, float time, bool loop) const {
  Span s = Locate(track.rotation, time, loop);
  return glm::slerp(track.rotation[s.from].value, track.rotation[s.to].value, Ease(s.t));
}

Vec3 KeyframeClip::SamplePosition(const BoneTrack& track, float time, bool loop) const {
  Span s = Locate(track.position, time, loop);
  return glm::mix(track.position[s.from].value, track.position[s.to].value, Ease(s.t));
}

}  // namespace engine
