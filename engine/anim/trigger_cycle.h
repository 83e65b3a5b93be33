#pragma once
// TriggerCycle: fires a list of animation triggers in turn, one every `hold` seconds, so that a
// viewer shows every state of a figure. Props (a shield, an effect) can be tied to triggers:
// prop i is shown exactly while the last trigger fired is one of the space-separated names in
// propTriggers[i]. Each step is logged as "<label>: <trigger>" so that a run's log tells which
// state a frame shows.

#include <string>
#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class TriggerCycle : public Component {
 public:
  static void Describe(Fields<TriggerCycle>& f);

  Ref<AnimationController> animator;  // default: the one on this object
  std::vector<std::string> triggers;
  float hold = 2.5f;
  std::vector<Ref<SceneObject>> props;
  std::vector<std::string> propTriggers;
  std::string label;

  int step() const { return step_; }

  void OnStart() override;
  void OnUpdate() override;

 private:
  void Fire(int step);
  static bool Lists(const std::string& names, const std::string& name);

  int step_ = -1;
  float timer_ = 0;
};

}  // namespace engine
