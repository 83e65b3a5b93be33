#pragma once
// ControllerGraph: what an AnimationController plays. States each play a clip, once or looping;
// a once-clip may name the state that follows when it ends. Named triggers move from any state
// to their target state with a short cross-fade.
//
// Animator file: { "kind": "animator", "default": "Idle", "fade": seconds (default 0.15),
//   "states": { "Idle": {"clip": "Anim/Hero_Idle", "loop": true, "speed": 1},
//               "Strike": {"clip": "Anim/Hero_Strike", "next": "Idle"}, ... },
//   "triggers": { "Idle": "Idle", "Attack_1": {"state": "Strike", "fade": 0.08}, ... } }

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/keyframe_clip.h"

namespace engine {

class Resources;

struct AnimState {
  std::string name;
  std::shared_ptr<const KeyframeClip> clip;  // never null: a missing clip plays as an empty one
  bool loop = false;
  float speed = 1;
  std::string next;  // once-clips only; empty: hold the last pose
};

struct AnimTrigger {
  std::string state;
  float fade = 0;
};

class ControllerGraph {
 public:
  static constexpr float kDefaultFade = 0.15f;
  static constexpr float kMaxFade = 10;    // seconds
  static constexpr float kMaxSpeed = 100;  // times the clip's own pace; 0 holds the pose

  // Builds a graph from its file, loading the clips it names. Faults are logged with `where` (the
  // file name) and the JSON pointer: a value of the wrong type or out of range (a speed outside
  // [0, kMaxSpeed], a fade outside [0, kMaxFade]) takes its default, a trigger or `next` naming no
  // state is dropped, a missing clip plays as an empty one.
  static ControllerGraph Parse(const nlohmann::json& file, std::string_view where,
                               Resources& resources);
  // The graph at a resource path, parsed once and kept with the asset; nullptr, after logging,
  // when there is none.
  static std::shared_ptr<const ControllerGraph> Load(Resources& resources, std::string_view path);

  const AnimState* State(std::string_view name) const;
  const AnimTrigger* Trigger(std::string_view name) const;
  // The trigger, or nullptr after one warning per name and graph: the game pulls a trigger the
  // file lacks (a broken or stale animator), which would otherwise do nothing without a word.
  const AnimTrigger* TriggerOrWarn(std::string_view name, std::string_view on) const;
  const AnimState* defaultState() const { return State(default_); }
  float fade() const { return fade_; }
  const std::map<std::string, AnimState, std::less<>>& states() const { return states_; }
  const std::map<std::string, AnimTrigger, std::less<>>& triggers() const { return triggers_; }
  // Every bone path any of the clips animates, each once.
  std::vector<std::string> BonePaths() const;
  // For the bone at BonePaths()[bone], the placement matrix of the last one placed at rest (in a
  // state whose clip leaves it alone): the figures made from one template share it.
  PlacementMemo& RestPlacement(size_t bone) const { return restPlacements_[bone]; }

 private:
  void ReadStates(const nlohmann::json& file, const std::string& where, Resources& resources);
  void ReadTriggers(const nlohmann::json& file, const std::string& where);

  std::string where_;                                           // the file, for messages
  mutable std::set<std::string, std::less<>> missingTriggers_;  // warned of once each
  std::string default_;
  float fade_ = kDefaultFade;
  std::map<std::string, AnimState, std::less<>> states_;
  std::map<std::string, AnimTrigger, std::less<>> triggers_;
  mutable std::vector<PlacementMemo> restPlacements_;
};

}  // namespace engine
