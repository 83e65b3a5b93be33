#pragma once
// FrameTimings: what one frame of the World cost, phase by phase, as World::Tick measures it
// (a steady clock read between phases), and the heap allocations made during it (counted where
// the program links the counting allocator, engine/core/allocation_count.h).

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

// The phases of World::Tick, in the order they run.
enum class FramePhase {
  Input,     // platform events, pointer routing, UI listeners
  Starts,    // OnStart of components not started yet
  Physics,   // the fixed steps
  Updates,   // OnUpdate
  Routines,  // routines whose wait has ended
  Tweens,
  Render,    // the 3D scene
  FrameEnd,  // the 2D layer, the frame shown, routines waiting for the frame's end
  Cleanup,   // objects destroyed this frame removed
};

inline constexpr size_t kFramePhaseCount = 9;

// Short names for tables and the stats line: "input", "starts", "physics", ...
constexpr std::string_view FramePhaseName(FramePhase phase) {
  constexpr std::array<std::string_view, kFramePhaseCount> kNames = {
      "input", "starts", "physics", "updates", "routines", "tweens", "render", "end", "cleanup"};
  return kNames[static_cast<size_t>(phase)];
}

struct FrameTimings {
  std::array<float, kFramePhaseCount> seconds{};  // by FramePhase
  float totalSeconds = 0;                         // the whole Tick
  uint64_t allocations = 0;                       // heap allocations during the Tick
  int fixedSteps = 0;

  float operator[](FramePhase phase) const { return seconds[static_cast<size_t>(phase)]; }
};

}  // namespace engine
