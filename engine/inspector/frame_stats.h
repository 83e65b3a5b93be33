#pragma once
// FrameStats: the cost of each recent frame — CPU time per phase of World::Tick, the time spent
// showing the frame, draw calls and heap allocations — kept for the last seconds, and, with
// `printEverySecond`, one summary line logged per second of the game's unscaled clock:
//
//   stats: fps 60.0 | ms input 0.04 starts 0.00 physics 0.31 updates 0.12 routines 0.01
//     tweens 0.01 render 0.35 end 0.20 cleanup 0.00 = cpu 1.04 | present 15.62 | draws 31 |
//     allocs 2.5
//
// (one line; figures are means per frame over that second; fps counts frames per second of the
// wall clock, so a headless run shows how fast it simulates; allocs is "-" in a program without
// the counting allocator). The inspector's frame panel draws the same records.

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/core/frame_timings.h"
#include "engine/core/world_system.h"

namespace engine {

struct FrameRecord {
  long frame = 0;
  FrameTimings timings;
  float presentSeconds = 0;  // inside the frame-end phase, shown apart
  int drawCalls = 0;
  // The frame-end phase without the showing of the frame.
  float PhaseSeconds(FramePhase phase) const;
  // CPU time of the whole frame: every phase, the showing left out.
  float CpuSeconds() const { return timings.totalSeconds - presentSeconds; }
};

class FrameStats : public WorldSystem {
 public:
  static constexpr size_t kHistory = 600;  // ten seconds at 60 frames a second

  explicit FrameStats(World& world) : world_(world) {}
  // The World's frame stats, installed on first use.
  static FrameStats& Of(World& world);

  bool printEverySecond = false;

  // Records `count` frames at most, newest last; i = 0 is the oldest kept.
  size_t size() const { return count_; }
  const FrameRecord& at(size_t i) const {
    return ring_[(next_ + kHistory - count_ + i) % kHistory];
  }
  const FrameRecord* newest() const { return count_ ? &at(count_ - 1) : nullptr; }

  // The stats line over the last `frames` records (fps from `wallSeconds`).
  std::string Line(size_t frames, double wallSeconds) const;
  // The same into `out` (cleared first): printing it each second reuses one buffer.
  void FormatLine(size_t frames, double wallSeconds, std::string& out) const;

  // Each frame begins by recording the one before it.
  void Input(World& world) override;

 private:
  void Record(const FrameRecord& record);

  World& world_;
  std::array<FrameRecord, kHistory> ring_{};
  size_t next_ = 0;
  size_t count_ = 0;
  // The current second of the stats line.
  double lineStart_ = -1;  // unscaled game time
  std::chrono::steady_clock::time_point lineWallStart_{};
  size_t lineFrames_ = 0;
  std::string line_;  // the last line printed, kept for its room
};

}  // namespace engine
