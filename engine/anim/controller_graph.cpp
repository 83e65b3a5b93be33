/*
 * Turns an animator's JSON into a graph of states and triggers that is looked up by name and plays
 * nothing itself. Load parses the asset on first use and hands later callers the same graph. Parse
 * works in a fixed order: the triggers need the default fade and the states, and the rest
 * placements need the states' clips. Bad values are logged and replaced or dropped, so a partly
 * faulty file still gives a usable graph.
 */
#include "engine/anim/controller_graph.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/core/json_value.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using nlohmann::json;
namespace jv = json_value;

// object[key] read by `read` when present; a refused value is one error line, and `fallback`.
template <typename T, typename Read>
T FieldOr(const json& object, const char* key, T fallback, const std::string& file,
          const std::string& at, const char* fallbackText, Read read) {
  // The const operator[] requires the key to exist, so absence is settled first. A body that is
  // not an object, such as a trigger written as a bare string, also takes the fallback without a
  // log line.
  if (!object.is_object() || !object.contains(key)) return fallback;
  try {
    return read(object[key]);
  } catch (const JsonValueError& e) {
    Log::Error(jv::Where(file, jv::Pointer(at, key) + e.below(),
                         std::string(e.what()) + "; " + fallbackText + " is used"));
    return fallback;
  }
}

// The fallback differs by caller: kDefaultFade for the file's own fade, the file's fade for a
// trigger. A trigger fade of 0.08 is kept, while 12 is above kMaxFade, so it is logged and
// replaced.
float FadeOr(const json& object, float fallback, const std::string& file, const std::string& at) {
  return FieldOr(object, "fade", fallback, file, at, "the default fade",
                 [](const json& v) { return jv::Number(v, 0, ControllerGraph::kMaxFade); });
}

// A missing field and a refused one both come back empty, and only the refused one is logged here.
// A caller that must tell them apart has to look at the JSON again, as Parse does for the default
// state.
std::string TextOr(const json& object, const char* key, const std::string& file,
                   const std::string& at) {
  return FieldOr(object, key, std::string(), file, at, "nothing",
                 [](const json& v) { return jv::String(v); });
}

}  // namespace

ControllerGraph ControllerGraph::Parse(const json& file, std::string_view where,
                                       Resources& resources) {
  ControllerGraph graph;
  std::string at(where);
  graph.where_ = at;
  graph.fade_ = FadeOr(file, kDefaultFade, at, "");
  graph.ReadStates(file, at, resources);
  graph.ReadTriggers(file, at);
  // One slot per entry of BonePaths(), which RestPlacement indexes without a bounds check, so this
  // must come after ReadStates.
  graph.restPlacements_.resize(graph.BonePaths().size());
  graph.default_ = TextOr(file, "default", at, "");
  // TextOr has already logged a default that is not a string; this keeps it from being reported a
  // second time as a missing state.
  bool refused = file.contains("default") && !file["default"].is_string();
  if (!refused && !graph.State(graph.default_))
    Log::Error(at + ": the default state \"" + graph.default_ + "\" does not exist");
  return graph;
}

void ControllerGraph::ReadStates(const json& file, const std::string& where, Resources& resources) {
  const json& states = file.contains("states") ? file["states"] : json::object();
  if (!states.is_object()) {
    Log::Error(where + ": states must map names to clips");
    return;
  }
  for (auto& [name, body] : states.items()) {
    AnimState s;
    s.name = name;
    std::string at = jv::Pointer("/states", name);
    if (body.is_object()) {
      s.clip = KeyframeClip::Load(resources, TextOr(body, "clip", where, at));
      s.loop = FieldOr(body, "loop", false, where, at, "false",
                       [](const json& v) { return jv::Bool(v); });
      s.speed = FieldOr(body, "speed", 1.0f, where, at, "1",
                        [](const json& v) { return jv::Number(v, 0, kMaxSpeed); });
      s.next = TextOr(body, "next", where, at);
    } else {
      Log::Error(where + ": state " + name + " must be an object");
    }
    // Covers both a clip that failed to load and a body that is not an object. The state stays in
    // the graph, so triggers leading to it are kept and BonePaths can use the clip without a null
    // check.
    if (!s.clip) s.clip = std::make_shared<const KeyframeClip>();
    states_.emplace(name, std::move(s));
  }
  // Links are checked only once every state is in the map, because `next` may name a state read
  // later: "Attack" may go on to "Idle".
  for (auto& [name, s] : states_) {
    if (s.next.empty() || State(s.next)) continue;
    Log::Error(where + ": state " + name + " goes on to a missing state \"" + s.next + "\"");
    s.next.clear();
  }
}

void ControllerGraph::ReadTriggers(const json& file, const std::string& where) {
  const json& triggers = file.contains("triggers") ? file["triggers"] : json::object();
  if (!triggers.is_object()) {
    Log::Error(where + ": triggers must map names to states");
    return;
  }
  for (auto& [name, body] : triggers.items()) {
    AnimTrigger t;
    std::string at = jv::Pointer("/triggers", name);
    // A bare string is short for an object with just a state; FadeOr then finds no object and
    // gives the graph's fade.
    t.state = body.is_string() ? body.get<std::string>() : TextOr(body, "state", where, at);
    t.fade = FadeOr(body, fade_, where, at);
    if (!State(t.state)) {
      Log::Error(where + ": trigger " + name + " leads to a missing state \"" + t.state + "\"");
      continue;
    }
    triggers_.emplace(name, std::move(t));
  }
}

std::shared_ptr<const ControllerGraph> ControllerGraph::Load(Resources& resources,
                                                             std::string_view path) {
  const Asset* asset = resources.Load(path, AssetKind::Data);
  if (!asset || asset->dataKind != "animator") {
    Log::Error("animation: no animator at " + std::string(path));
    return nullptr;
  }
  if (!asset->decoded)
    asset->decoded =
        std::make_shared<ControllerGraph>(Parse(*asset->json, asset->path + ".json", resources));
  return std::static_pointer_cast<const ControllerGraph>(asset->decoded);
}

const AnimState* ControllerGraph::State(std::string_view name) const {
  auto it = states_.find(name);
  return it == states_.end() ? nullptr : &it->second;
}

const AnimTrigger* ControllerGraph::Trigger(std::string_view name) const {
  auto it = triggers_.find(name);
  return it == triggers_.end() ? nullptr : &it->second;
}

const AnimTrigger* ControllerGraph::TriggerOrWarn(std::string_view name,
                                                  std::string_view on) const {
  if (const AnimTrigger* trigger = Trigger(name)) return trigger;
  // The insert succeeds only the first time a name is missed. The graph is shared, so the same
  // name pulled on another object stays silent, and the message names just the first one.
  if (missingTriggers_.emplace(name).second)
    Log::Warning("animation: " + where_ + " has no trigger \"" + std::string(name) +
                 "\"; pulling it on " + std::string(on) + " does nothing");
  return nullptr;
}

// The order is fixed by the map's sorted state names and then each clip's track order, with a path
// keeping its first position. RestPlacement's indices rely on that order. The list is rebuilt by a
// linear search on each call.
std::vector<std::string> ControllerGraph::BonePaths() const {
  std::vector<std::string> paths;
  for (auto& [name, s] : states_)
    for (const BoneTrack& track : s.clip->tracks())
      if (std::find(paths.begin(), paths.end(), track.path) == paths.end())
        paths.push_back(track.path);
  return paths;
}

}  // namespace engine
