#include "engine/core/settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace engine {

using nlohmann::json;

Settings::Settings() {
  tags_ = {"Untagged"};
  layers_[0] = "Default";
  collides_.fill(~0u);
}

bool Settings::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("settings: cannot read " + path);
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadText(ss.str());
}

bool Settings::LoadText(std::string_view text) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("settings: not a JSON object");
    return false;
  }
  try {
    if (j.contains("tags")) {
      tags_ = {"Untagged"};
      for (auto& t : j["tags"])
        if (!HasTag(t.get<std::string>())) tags_.push_back(t.get<std::string>());
    }
    if (j.contains("layers")) {
      layers_ = {};
      auto& list = j["layers"];
      for (size_t i = 0; i < list.size() && i < kLayerCount; ++i)
        layers_[i] = list[i].get<std::string>();
    }
    collides_.fill(~0u);
    for (auto& pair : j.value("layerCollisionsIgnored", json::array())) {
      int a = LayerIndex(pair.at(0).get<std::string>());
      int b = LayerIndex(pair.at(1).get<std::string>());
      if (a < 0 || b < 0) {
        Log::Error("settings: unknown layer in layerCollisionsIgnored: " + pair.dump());
        continue;
      }
      SetLayersCollide(a, b, false);
    }
    raycastMask_ = ~0u;
    for (auto& name : j.value("raycastIgnoredLayers", json::array())) {
      int l = LayerIndex(name.get<std::string>());
      if (l >= 0) raycastMask_ &= ~(1u << l);
    }
    if (j.contains("gravity")) {
      auto& g = j["gravity"];
      gravity = {g.at(0).get<float>(), g.at(1).get<float>(), g.at(2).get<float>()};
    }
    fixedStep = j.value("fixedStep", fixedStep);
    if (j.contains("referenceResolution")) {
      auto& r = j["referenceResolution"];
      referenceResolution = {r.at(0).get<float>(), r.at(1).get<float>()};
    }
  } catch (const json::exception& e) {
    Log::Error(std::string("settings: ") + e.what());
    return false;
  }
  raw_ = std::string(text);
  return true;
}

bool Settings::HasTag(std::string_view tag) const {
  for (auto& t : tags_)
    if (t == tag) return true;
  return false;
}

int Settings::LayerIndex(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (layers_[i] == name) return i;
  return -1;
}

uint32_t Settings::LayerMask(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  for (auto n : names)
    if (int l = LayerIndex(n); l >= 0) mask |= 1u << l;
  return mask;
}

void Settings::SetLayersCollide(int a, int b, bool collide) {
  if (collide) {
    collides_[a] |= 1u << b;
    collides_[b] |= 1u << a;
  } else {
    collides_[a] &= ~(1u << b);
    collides_[b] &= ~(1u << a);
  }
}

std::string Settings::Section(std::string_view name) const {
  json j = json::parse(raw_, nullptr, false);
  if (j.is_discarded() || !j.contains(std::string(name))) return "{}";
  return j[std::string(name)].dump();
}

}  // namespace engine
