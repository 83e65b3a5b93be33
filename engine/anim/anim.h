#pragma once
// Skeletal animation of scene-object hierarchies.
//
//   KeyframeClip         keyframes of local rotations and positions per bone path ("clip" files)
//   ControllerGraph      states playing clips, named triggers, the default state ("animator" files)
//   AnimationController  the component that plays a graph on the bones below its object
//   TriggerCycle         fires a list of triggers in turn, for figure viewers
//
// RegisterAnimComponents makes the components buildable from templates and scenes.

namespace engine {

class ComponentRegistry;

void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace engine
