/*
 * Draws one text-and-graph row per figure from the recorded frames. Draw picks the figures and
 * hands Row a small function that turns one FrameRecord into a float. Row uses that function
 * twice: directly for the mean, and through Sample when ImGui asks for the graph's points. Nothing
 * is kept between calls, so each drawing reads the records afresh.
 */
#include "engine/inspector/frame_panel.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "engine/core/allocation_count.h"
#include "engine/inspector/frame_stats.h"

namespace engine {
namespace {

constexpr size_t kShown = 300;  // frames in a graph: five seconds at 60 frames a second
constexpr size_t kMeanOf = 60;  // frames of the figure beside it

// What Sample needs behind ImGui's void pointer. It lives on Row's stack, which suffices because
// PlotLines reads its points before it returns.
struct Series {
  const FrameStats* stats;
  size_t first;
  float (*value)(const FrameRecord&, int);
  int arg;
};

float PhaseMs(const FrameRecord& r, int phase) {
  return r.PhaseSeconds(static_cast<FramePhase>(phase)) * 1e3f;
}
float PresentMs(const FrameRecord& r, int) { return r.presentSeconds * 1e3f; }
float CpuMs(const FrameRecord& r, int) { return r.CpuSeconds() * 1e3f; }
float Draws(const FrameRecord& r, int) { return static_cast<float>(r.drawCalls); }
float Allocations(const FrameRecord& r, int) { return static_cast<float>(r.timings.allocations); }

float Sample(void* data, int i) {
  auto* s = static_cast<Series*>(data);
  return s->value(s->stats->at(s->first + static_cast<size_t>(i)), s->arg);
}

void Row(const FrameStats& stats, const char* name, float (*value)(const FrameRecord&, int),
         int arg, const char* unit) {
  const size_t count = std::min(stats.size(), kShown);
  // The graph starts so that it ends at the newest record: with 600 kept, first is 300 and the
  // points are records 300 to 599.
  Series series{&stats, stats.size() - count, value, arg};
  float mean = 0;
  const size_t n = std::min(count, kMeanOf);
  for (size_t i = stats.size() - n; i < stats.size(); ++i) mean += value(stats.at(i), arg);
  if (n) mean /= static_cast<float>(n);
  // Every row's graph has the label "##graph", so the pushed name is what keeps their ImGui IDs
  // apart.
  ImGui::PushID(name);
  ImGui::Text("%-8s %7.2f %s", name, mean, unit);
  ImGui::SameLine(150);
  const float width = std::max(ImGui::GetContentRegionAvail().x, 40.0f);
  // FLT_MAX lets ImGui fit the top of the scale to the shown values, so heights can't be compared
  // between rows.
  ImGui::PlotLines("##graph", Sample, &series, static_cast<int>(count), 0, nullptr, 0.0f, FLT_MAX,
                   ImVec2(width, 13));
  ImGui::PopID();
}

}  // namespace

void FramePanel::Draw(const FrameStats& stats) {
  // newest() is null without records and is dereferenced below.
  if (stats.size() == 0) {
    ImGui::TextDisabled("no frame finished yet");
    return;
  }
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 1));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2, 0));
  ImGui::Text("frame %ld; graphs of the last %zu frames, figures the mean of the last %zu",
              stats.newest()->frame, std::min(stats.size(), kShown), kMeanOf);
  for (size_t p = 0; p < kFramePhaseCount; ++p) {
    std::string name(FramePhaseName(static_cast<FramePhase>(p)));
    Row(stats, name.c_str(), PhaseMs, static_cast<int>(p), "ms");
  }
  Row(stats, "present", PresentMs, 0, "ms");
  Row(stats, "cpu", CpuMs, 0, "ms");
  Row(stats, "draws", Draws, 0, "");
  if (AllocationsCounted())
    Row(stats, "allocs", Allocations, 0, "");
  else
    ImGui::TextDisabled("allocs   not counted in this program");
  ImGui::PopStyleVar(2);
}

}  // namespace engine
