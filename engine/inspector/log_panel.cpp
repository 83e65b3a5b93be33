/*
 * Draws a clear button and a scrolling list of the kept lines, coloured by level, and compares
 * totals between draws to notice new ones.
 */
#include "engine/inspector/log_panel.h"

#include <imgui.h>

namespace engine {

void LogPanel::Draw() {
  if (ImGui::Button("clear")) recent_.Clear();
  ImGui::BeginChild("log", ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
  for (const LogLine& line : recent_.lines()) {
    ImVec4 color = line.level == LogLevel::Error     ? ImVec4(1, 0.45f, 0.4f, 1)
                   : line.level == LogLevel::Warning ? ImVec4(1, 0.85f, 0.35f, 1)
                                                     : ImGui::GetStyleColorVec4(ImGuiCol_Text);
    ImGui::PushStyleColor(ImGuiCol_Text, color);
    ImGui::TextUnformatted(line.text.c_str());
    ImGui::PopStyleColor();
  }
  // Follows the newest line unless the reader has scrolled up.
  if (recent_.total() != seen_) {
    // Runs after the loop because SetScrollHereY aims at the current cursor, just below the last
    // line; one pixel of slack still counts as the bottom.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1) ImGui::SetScrollHereY(1.0f);
    seen_ = recent_.total();
  }
  ImGui::EndChild();
}

}  // namespace engine
