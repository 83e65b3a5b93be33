/*
 * Keeps the costs of finished frames in a ring and sums them up as a line of text. Input copies
 * the last frame's timings and render figures into the ring and, with printing on, logs a line
 * whenever a period has run out. Line and FormatLine only read the ring.
 */
#include "engine/inspector/frame_stats.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "engine/core/allocation_count.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace engine {

float FrameRecord::PhaseSeconds(FramePhase phase) const {
  float s = timings[phase];
  // With 16 ms in the phase and 15.6 ms of showing, 0.4 ms is left; the clamp keeps the result
  // from going below zero.
  return phase == FramePhase::FrameEnd ? std::max(0.0f, s - presentSeconds) : s;
}

FrameStats& FrameStats::Of(World& world) {
  if (auto* stats = world.System<FrameStats>()) return *stats;
  return *world.Install(std::make_unique<FrameStats>(world));
}

// next_ is the slot to write and, once the ring is full, also the oldest record. After 601 records
// the newest is in slot 0, next_ is 1 and at(0) reads slot 1.
void FrameStats::Record(const FrameRecord& record) {
  ring_[next_] = record;
  next_ = (next_ + 1) % kHistory;
  count_ = std::min(count_ + 1, kHistory);
}

void FrameStats::Input(World& world) {
  const long frame = world.time().frameCount;
  if (frame == 0) return;  // nothing finished yet
  FrameRecord record;
  record.frame = frame - 1;
  record.timings = world.lastFrameTimings();
  const RenderStats& render = Renderer::Of(world).lastFrame();
  record.presentSeconds = render.presentSeconds;
  record.drawCalls = render.drawCalls;
  Record(record);
  if (!printEverySecond) return;

  // One line per second of the unscaled clock: the wall clock in a window, 60 frames headless;
  // while the World is held still (no time passes), per second of the wall clock.
  auto now = std::chrono::steady_clock::now();
  double clock = world.time().unscaledTime;
  // A negative start means no period has begun: this call only sets the starting marks, and
  // counting begins with the next.
  if (lineStart_ < 0) {
    lineStart_ = clock;
    lineWallStart_ = now;
    lineFrames_ = 0;
    return;
  }
  ++lineFrames_;
  double wall = std::chrono::duration<double>(now - lineWallStart_).count();
  // The 1e-6 lets sixty steps of 1/60 that add up to slightly under 1 pass as a full second. A
  // held World's clock stands still, so wall time ends the period there.
  if (clock - lineStart_ + 1e-6 < 1.0 && !(world.held() && wall >= 1.0)) return;
  FormatLine(lineFrames_, wall, line_);
  Log::Info(line_);
  lineStart_ = clock;
  lineWallStart_ = now;
  lineFrames_ = 0;
}

std::string FrameStats::Line(size_t frames, double wallSeconds) const {
  std::string line;
  FormatLine(frames, wallSeconds, line);
  return line;
}

void FrameStats::FormatLine(size_t frames, double wallSeconds, std::string& line) const {
  line.clear();
  // Besides limiting the request to what is kept, this stops the unsigned count_ - frames below
  // from wrapping around.
  frames = std::min(frames, count_);
  if (frames == 0) {
    line = "stats: no frames";
    return;
  }
  std::array<double, kFramePhaseCount> phases{};
  double cpu = 0, present = 0, draws = 0, allocations = 0;
  for (size_t i = count_ - frames; i < count_; ++i) {
    const FrameRecord& r = at(i);
    for (size_t p = 0; p < kFramePhaseCount; ++p)
      phases[p] += r.PhaseSeconds(static_cast<FramePhase>(p));
    cpu += r.CpuSeconds();
    present += r.presentSeconds;
    draws += r.drawCalls;
    allocations += static_cast<double>(r.timings.allocations);
  }
  const double n = static_cast<double>(frames);
  auto out = std::back_inserter(line);
  // 60 frames in half a second of wall time print as fps 120.0; a zero time prints 0.0 instead of
  // dividing by it.
  fmt::format_to(out, "stats: fps {:.1f} | ms", wallSeconds > 0 ? n / wallSeconds : 0.0);
  for (size_t p = 0; p < kFramePhaseCount; ++p)
    fmt::format_to(out, " {} {:.2f}", FramePhaseName(static_cast<FramePhase>(p)),
                   phases[p] * 1e3 / n);
  fmt::format_to(out, " = cpu {:.2f} | present {:.2f} | draws {:.0f} | allocs ", cpu * 1e3 / n,
                 present * 1e3 / n, draws / n);
  if (AllocationsCounted())
    fmt::format_to(out, "{:.1f}", allocations / n);
  else
    line += '-';
}

}  // namespace engine
