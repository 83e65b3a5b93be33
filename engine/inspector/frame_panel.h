#pragma once
// FramePanel: the recent frames of FrameStats as small graphs, one row each — the CPU time of
// every phase, the showing of the frame, the whole frame's CPU time, draw calls and allocations —
// with the mean over the last second beside each graph.

namespace engine {

class FrameStats;

class FramePanel {
 public:
  void Draw(const FrameStats& stats);
};

}  // namespace engine
