/*
 * Reads the settings from JSON so that one bad field costs only itself: it is logged and its
 * default is used, while the rest still counts. Load fetches the text and LoadText runs a table of
 * rules over a copy, erasing each refused field. The layer rules are read after the table, because
 * they refer to layers by names that must be known first. The cleaned copy is kept as text, from
 * which Section serves the parts that other modules read.
 */
#include "engine/core/settings.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/json_value.h"
#include "engine/core/log.h"

namespace engine {

using nlohmann::json;
namespace jv = json_value;

namespace {

void Report(const std::string& file, std::string_view pointer, std::string_view message) {
  Log::Error(jv::Where(file, pointer, message));
}

// A field of the file: its JSON pointer and how it is read (throwing JsonValueError when it is
// refused). Sections that modules read themselves are checked here as well, so that a refused
// field is left out of the section and the module keeps its default.
struct FieldRule {
  const char* pointer;
  const char* fallback;  // the default, as said in the message
  std::function<void(const json&)> read;
};

}  // namespace

Settings::Settings() {
  tags_ = {"Untagged"};
  layers_[0] = "Default";
  // One row of bits per layer: bit b of row a says whether a and b collide. All bits set means
  // that every pair does.
  collides_.fill(~0u);
}

bool Settings::Load(const std::string& path) {
  std::error_code ec;
  // The overloads taking an error code do not throw, so a path that cannot be examined ends in the
  // message below. A directory exists without being a regular file and is reported as "not a
  // file".
  if (!std::filesystem::is_regular_file(path, ec)) {
    bool exists = std::filesystem::exists(path, ec);
    Log::Error(path + ": cannot read the settings (" + (exists ? "not a file" : "no such file") +
               ")");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error(path + ": cannot read the settings (" + std::strerror(errno) + ")");
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadText(ss.str(), path);
}

// False means that nothing could be used: nested too deep, not JSON, or not an object. Refused
// fields are only logged, and the result is still true.
bool Settings::LoadText(std::string_view text, std::string_view fileName) {
  std::string file(fileName);
  if (std::string deep = jv::TooDeep(text); !deep.empty()) {
    Log::Error(file + ": the file " + deep + "; the settings are not read");
    return false;
  }
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error(file + ": the settings are not a JSON object");
    return false;
  }
  // j keeps the file as written, so that a refused "layers", gone from clean, can later be told
  // from one that was never there.
  json clean = j;
  // A parent stands before its fields. When "/render" is refused it is erased, so "/render/msaa"
  // is no longer found and gives no second message.
  const FieldRule rules[] = {
      {"/tags", "[\"Untagged\"]",
       [&](const json& v) {
         // Reset before the list is checked, so a value that is not an array leaves the default
         // behind.
         tags_ = {"Untagged"};
         ReadTags(jv::Array(v), file);
       }},
      {"/layers", "[\"Default\"]", [&](const json& v) { ReadLayers(jv::Array(v), file); }},
      {"/layerCollisionsIgnored", "[]", [](const json& v) { jv::Array(v); }},
      {"/raycastIgnoredLayers", "[]", [](const json& v) { jv::Array(v); }},
      {"/gravity", "[0, -9.81, 0]", [&](const json& v) { gravity = jv::Vector3(v, -1000, 1000); }},
      {"/fixedStep", "0.02",
       [&](const json& v) { fixedStep = jv::Number(v, kMinFixedStep, kMaxFixedStep); }},
      {"/referenceResolution", "[1080, 1920]",
       [&](const json& v) { referenceResolution = jv::Vector2(v, 1, 16384); }},
      {"/render", "{}", [](const json& v) { jv::Object(v); }},
      {"/render/msaa", "4", [](const json& v) { jv::Integer(v, 0, 16); }},
      {"/render/shadowMapSize", "2048", [](const json& v) { jv::Integer(v, 16, 8192); }},
      {"/render/vsync", "true", [](const json& v) { jv::Bool(v); }},
      {"/render/font", "the built-in font", [](const json& v) { jv::String(v); }},
      {"/services", "{}", [](const json& v) { jv::Object(v); }},
      {"/services/attribution", "{}", [](const json& v) { jv::Object(v); }},
      {"/services/attribution/appToken", "none", [](const json& v) { jv::String(v); }},
      {"/services/appEvents", "{}", [](const json& v) { jv::Object(v); }},
      {"/services/appEvents/applicationId", "none", [](const json& v) { jv::String(v); }},
      {"/kind", "\"settings\"", [](const json& v) { jv::String(v); }},
  };
  // ReadLayerRules only clears bits, so both masks start full at each load; otherwise the
  // exclusions of an earlier load would remain.
  collides_.fill(~0u);
  raycastMask_ = ~0u;
  for (const FieldRule& rule : rules) {
    json::json_pointer at(rule.pointer);
    if (!clean.contains(at)) continue;
    try {
      rule.read(clean.at(at));
    } catch (const JsonValueError& e) {
      Report(file, std::string(rule.pointer) + e.below(),
             std::string(e.what()) + "; the default " + rule.fallback + " is used");
      // Erasing goes through the parent: for "/render/msaa" the key "msaa" is removed from the
      // object at "/render".
      clean.at(at.parent_pointer()).erase(at.back());
    }
  }
  // Rules naming layers mean nothing once the layers were refused: that one line said why.
  if (!j.contains("layers") || clean.contains("layers")) ReadLayerRules(clean, file);
  // Made from the cleaned copy, so Section does not hand out a refused field.
  raw_ = clean.dump();
  loaded_ = true;
  return true;
}

void Settings::ReadTags(const json& list, const std::string& file) {
  for (size_t i = 0; i < list.size(); ++i) {
    try {
      std::string tag = jv::String(list[i]);
      if (tag.empty()) throw JsonValueError(list[i], "is not a tag name");
      if (!HasTag(tag)) tags_.push_back(tag);
    } catch (const JsonValueError& e) {
      Report(file, jv::Pointer("/tags", i), std::string(e.what()) + "; the tag is left out");
    }
  }
}

// The place in the list is the layer's number. A refused entry keeps its place: ["Default", 5,
// "Water"] leaves layer 1 unnamed and "Water" at 2. The old names are dropped first, "Default"
// included, so layer 0 takes its name from the file.
void Settings::ReadLayers(const json& list, const std::string& file) {
  layers_ = {};
  for (size_t i = 0; i < list.size(); ++i) {
    if (i >= kLayerCount) {
      Report(file, jv::Pointer("/layers", i),
             "there are at most " + std::to_string(kLayerCount) + " layers; the rest are left out");
      break;
    }
    try {
      layers_[i] = jv::String(list[i]);
    } catch (const JsonValueError& e) {
      Report(file, jv::Pointer("/layers", i),
             std::string(e.what()) + "; the layer is left unnamed");
    }
  }
}

// Throws the same error type for a value that is no string and for an unknown name, so callers
// handle both in one catch.
int Settings::NamedLayer(const json& name) const {
  int index = LayerIndex(jv::String(name));
  if (index < 0) throw JsonValueError(name, "is not a layer");
  return index;
}

void Settings::ReadLayerRules(const json& j, const std::string& file) {
  if (j.contains("layerCollisionsIgnored")) {
    const json& pairs = j["layerCollisionsIgnored"];
    for (size_t i = 0; i < pairs.size(); ++i) {
      std::string at = jv::Pointer("/layerCollisionsIgnored", i);
      try {
        if (!pairs[i].is_array() || pairs[i].size() != 2)
          throw JsonValueError(pairs[i], "is not a pair of layer names");
        // Both names are resolved before anything is changed, so a pair with one bad name has no
        // effect.
        int layers[2] = {0, 0};
        for (size_t k = 0; k < 2; ++k) {
          try {
            layers[k] = NamedLayer(pairs[i][k]);
          } catch (const JsonValueError& e) {
            // Puts the position within the pair in front of the error's own path, so the message
            // points at the name itself, as in "/layerCollisionsIgnored/3/1".
            throw JsonValueError(jv::Pointer("", k), e);
          }
        }
        SetLayersCollide(layers[0], layers[1], false);
      } catch (const JsonValueError& e) {
        Report(file, at + e.below(), std::string(e.what()) + "; the pair is left out");
      }
    }
  }
  if (j.contains("raycastIgnoredLayers")) {
    const json& names = j["raycastIgnoredLayers"];
    for (size_t i = 0; i < names.size(); ++i) {
      try {
        // Bit n stands for layer n: ignoring layer 2 clears the bit of value 4.
        raycastMask_ &= ~(1u << NamedLayer(names[i]));
      } catch (const JsonValueError& e) {
        Report(file, jv::Pointer("/raycastIgnoredLayers", i),
               std::string(e.what()) + "; the layer is left out");
      }
    }
  }
}

bool Settings::HasTag(std::string_view tag) const {
  for (auto& t : tags_)
    if (t == tag) return true;
  return false;
}

int Settings::LayerIndex(std::string_view name) const {
  // Unnamed layers hold an empty string, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (layers_[i] == name) return i;
  return -1;
}

// Names for layers 0 and 3 give 1 | 8 = 9. An unknown name adds no bit and is not reported, so a
// mask of only unknown names is 0.
uint32_t Settings::LayerMask(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  for (auto n : names)
    if (int l = LayerIndex(n); l >= 0) mask |= 1u << l;
  return mask;
}

// Writes both rows so that the table stays symmetric: for layers 1 and 4, bit 4 of row 1 and bit 1
// of row 4. The numbers are not checked here and must be valid layers.
void Settings::SetLayersCollide(int a, int b, bool collide) {
  if (collide) {
    collides_[a] |= 1u << b;
    collides_[b] |= 1u << a;
  } else {
    collides_[a] &= ~(1u << b);
    collides_[b] &= ~(1u << a);
  }
}

// Parses the kept text anew on each call. A section that is absent comes back as "{}", so the
// caller still gets JSON it can parse.
std::string Settings::Section(std::string_view name) const {
  json j = json::parse(raw_, nullptr, false);
  if (j.is_discarded() || !j.contains(std::string(name))) return "{}";
  return j[std::string(name)].dump();
}

}  // namespace engine
