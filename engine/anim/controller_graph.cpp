#include "engine/anim/controller_graph.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using nlohmann::json;

float NumberOr(const json& object, const char* key, float fallback) {
  return object.contains(key) && object[key].is_number() ? object[key].get<float>() : fallback;
}

bool BoolOr(const json& object, const char* key, bool fallback) {
  return object.contains(key) && object[key].is_boolean() ? object[key].get<bool>() : fallback;
}

std::string StringOr(const json& object, const char* key) {
  return object.contains(key) && object[key].is_string() ? object[key].get<std::string>() : "";
}

}  // namespace

ControllerGraph ControllerGraph::Parse(const json& file, std::string_view where,
                                       Resources& resources) {
  ControllerGraph graph;
  std::string at(where);
  graph.fade_ = std::max(0.0f, NumberOr(file, "fade", kDefaultFade));
  graph.ReadStates(file, at, resources);
  graph.ReadTriggers(file, at);
  graph.default_ = StringOr(file, "default");
  if (!graph.State(graph.default_))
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
    if (body.is_object()) {
      s.clip = KeyframeClip::Load(resources, StringOr(body, "clip"));
      s.loop = BoolOr(body, "loop", false);
      s.speed = NumberOr(body, "speed", 1);
      s.next = StringOr(body, "next");
    } else {
      Log::Error(where + ": state " + name + " must be an object");
    }
    if (!s.clip) s.clip = std::make_shared<const KeyframeClip>();
    states_.emplace(name, std::move(s));
  }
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
    t.state = body.is_string() ? body.get<std::string>() : StringOr(body, "state");
    t.fade = body.is_object() ? std::max(0.0f, NumberOr(body, "fade", fade_)) : fade_;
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
    asset->decoded = std::make_shared<ControllerGraph>(Parse(*asset->json, asset->path, resources));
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

std::vector<std::string> ControllerGraph::BonePaths() const {
  std::vector<std::string> paths;
  for (auto& [name, s] : states_)
    for (const BoneTrack& track : s.clip->tracks())
      if (std::find(paths.begin(), paths.end(), track.path) == paths.end())
        paths.push_back(track.path);
  return paths;
}

}  // namespace engine
