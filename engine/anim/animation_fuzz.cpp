// libFuzzer entry point: any bytes as an animator file ("kind": "animator", its clips from the
// shipped resource folder) or a clip file. Parsing never crashes, and every clip samples to
// finite poses at any time, inside or outside its length, looping or not.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/anim/controller_graph.h"
#include "engine/anim/keyframe_clip.h"
#include "engine/assets/resources.h"
#include "engine/core/json_value.h"
#include "engine/core/log.h"

namespace {

bool Finite(const engine::Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

void SampleEverywhere(const engine::KeyframeClip& clip, float speed) {
  const float times[] = {-1,
                         0,
                         clip.length() * 0.37f,
                         clip.length(),
                         clip.length() * speed,
                         1e30f,
                         std::numeric_limits<float>::quiet_NaN()};
  for (const engine::BoneTrack& track : clip.tracks())
    for (float t : times)
      for (bool loop : {false, true}) {
        if (!track.rotation.empty() && !Finite(clip.SampleRotation(track, t, loop)))
          __builtin_trap();
        if (!track.position.empty()) {
          engine::Vec3 p = clip.SamplePosition(track, t, loop);
          if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) __builtin_trap();
        }
      }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (engine::Log::SetConsole(false), true);
  (void)quiet;
  static engine::Resources resources({SR_SOURCE_ASSETS});
  // The loaders refuse a file nested deeper than this before parsing it; so does the target.
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!engine::json_value::TooDeep(text).empty()) return 0;
  auto file = nlohmann::json::parse(data, data + size, nullptr, false);
  if (file.is_discarded() || !file.is_object()) return 0;
  if (file.contains("states") || file.value("kind", nlohmann::json()) == "animator") {
    engine::ControllerGraph graph = engine::ControllerGraph::Parse(file, "fuzz.json", resources);
    for (const auto& [name, state] : graph.states()) {
      if (!(state.speed >= 0 && state.speed <= engine::ControllerGraph::kMaxSpeed))
        __builtin_trap();
      SampleEverywhere(*state.clip, state.speed);
    }
    return 0;
  }
  engine::KeyframeClip clip = engine::KeyframeClip::Parse(file, "fuzz.json");
  if (!std::isfinite(clip.length())) __builtin_trap();
  SampleEverywhere(clip, 3);
  return 0;
}
