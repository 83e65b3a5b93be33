#pragma once
// Engine settings read from the resource folder's settings.json: tags, layers and which layers
// collide, gravity and the fixed step, the reference screen size, and free-form sections that
// modules read for themselves (services, for instance).

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Settings {
 public:
  static constexpr int kLayerCount = 32;

  // Built-in defaults; Load replaces what the file gives. Every field is checked once, here: a
  // field of the wrong type or out of range is one error line naming the file, the field and the
  // value, and that field alone keeps its default. Returns false (after one error line) when the
  // file is missing, unreadable or not a JSON object; the game cannot start without it.
  Settings();
  bool Load(const std::string& path);
  bool LoadText(std::string_view json, std::string_view file = "settings.json");
  // True once a file has been read.
  bool loaded() const { return loaded_; }

  static constexpr float kMinFixedStep = 0.001f;  // smaller steps would stall every frame
  static constexpr float kMaxFixedStep = 0.1f;

  bool HasTag(std::string_view tag) const;
  const std::vector<std::string>& tags() const { return tags_; }
  // Index of a named layer, -1 when there is none.
  int LayerIndex(std::string_view name) const;
  const std::string& LayerName(int index) const { return layers_.at(index); }
  uint32_t LayerMask(std::initializer_list<std::string_view> names) const;
  bool LayersCollide(int a, int b) const { return (collides_[a] >> b) & 1u; }
  // Per layer, the mask of the layers it collides with.
  const std::array<uint32_t, kLayerCount>& collisionRows() const { return collides_; }
  void SetLayersCollide(int a, int b, bool collide);
  // Every layer except those marked to be ignored by ray casts.
  uint32_t defaultRaycastMask() const { return raycastMask_; }

  Vec3 gravity{0, -9.81f, 0};
  float fixedStep = 0.02f;
  Vec2 referenceResolution{1080, 1920};

  // A top-level section as JSON text ("{}" when absent), for modules with their own settings.
  // Fields refused at load are left out, so that the module uses its default for them.
  std::string Section(std::string_view name) const;

 private:
  void ReadTags(const nlohmann::json& list, const std::string& file);
  void ReadLayers(const nlohmann::json& list, const std::string& file);
  void ReadLayerRules(const nlohmann::json& file, const std::string& where);
  int NamedLayer(const nlohmann::json& name) const;

  bool loaded_ = false;
  std::vector<std::string> tags_;
  std::array<std::string, kLayerCount> layers_;
  std::array<uint32_t, kLayerCount> collides_;
  uint32_t raycastMask_ = ~0u;
  std::string raw_ = "{}";
};

}  // namespace engine
