#pragma once
// A system the World runs at fixed points of each frame (input, physics, routines, tweens,
// rendering). Systems are installed once, when the World is made.

namespace engine {

class World;

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void Input(World&) {}                    // 1. platform events
  virtual void FixedStep(World&, float /*dt*/) {}  // 3. one physics step
  virtual void Routines(World&) {}                 // 5. routines whose wait has ended
  virtual void Tweens(World&) {}                   // 6.
  virtual void Render(World&) {}                   // 7.
  virtual void FrameEnd(World&) {}                 // 7. routines waiting for the end of the frame
};

}  // namespace engine
