/*
 * OnStart fires the first trigger, and OnUpdate gathers frame time and moves on whenever `hold`
 * seconds are reached. Both go through Fire, which records the step, sets the animator's trigger,
 * switches the props and writes the log line.
 */
#include "engine/anim/trigger_cycle.h"

#include <sstream>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

void TriggerCycle::Describe(Fields<TriggerCycle>& f) {
  f.Add("animator", &TriggerCycle::animator);
  f.Add("triggers", &TriggerCycle::triggers);
  f.Add("hold", &TriggerCycle::hold);
  f.Add("props", &TriggerCycle::props);
  f.Add("propTriggers", &TriggerCycle::propTriggers);
  f.Add("label", &TriggerCycle::label);
}

void TriggerCycle::OnStart() {
  if (!animator) animator = object().Get<AnimationController>();
  if (!triggers.empty()) Fire(0);
}

void TriggerCycle::OnUpdate() {
  if (triggers.empty()) return;
  timer_ += world().time().deltaTime;
  if (timer_ < hold) return;
  // Subtracting keeps the overshoot, so late frames do not add up to a drift.
  timer_ -= hold;
  Fire((step_ + 1) % static_cast<int>(triggers.size()));
}

void TriggerCycle::Fire(int step) {
  step_ = step;
  const std::string& trigger = triggers[step];
  if (animator) animator->SetTrigger(trigger);
  // Props beyond the shorter list are left as they are.
  for (size_t i = 0; i < props.size() && i < propTriggers.size(); ++i)
    if (SceneObject* prop = props[i].get()) prop->SetActive(Lists(propTriggers[i], trigger));
  Log::Info((label.empty() ? object().name() : label) + ": " + trigger);
}

bool TriggerCycle::Lists(const std::string& names, const std::string& name) {
  // Whole words are compared, so "Run" does not match "RunFast".
  std::istringstream words(names);
  for (std::string word; words >> word;)
    if (word == name) return true;
  return false;
}

}  // namespace engine
