/*
 * Puts a small set of panel widgets on top of Dear ImGui, so they work only while an ImGui window
 * is being built. The wrapper keeps no state of its own: text being edited belongs to the caller,
 * and the scroll memory of a line list lives in ImGui's storage.
 */
#include "engine/inspector/panel_ui.h"

#include <imgui.h>
#include <imgui_stdlib.h>

namespace engine {

void PanelUi::Text(std::string_view text) {
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

void PanelUi::Heading(std::string_view text) {
  ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_PlotLinesHovered));
  Text(text);
  ImGui::PopStyleColor();
}

bool PanelUi::Button(std::string_view label) { return ImGui::Button(std::string(label).c_str()); }

int PanelUi::ButtonRow(const std::vector<std::string>& labels) {
  int clicked = -1;
  const ImGuiStyle& style = ImGui::GetStyle();
  const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
  for (size_t i = 0; i < labels.size(); ++i) {
    if (ImGui::Button(labels[i].c_str())) clicked = static_cast<int>(i);
    if (i + 1 == labels.size()) break;
    // Predicts where the next button would end: after one ending at 200, with spacing 8, text 60
    // and padding 4 a side, that is 276, so it stays on this row only if the edge lies beyond 276.
    float next = ImGui::GetItemRectMax().x + style.ItemSpacing.x +
                 ImGui::CalcTextSize(labels[i + 1].c_str()).x + 2 * style.FramePadding.x;
    if (next < right) ImGui::SameLine();
  }
  return clicked;
}

void PanelUi::SameLine() { ImGui::SameLine(); }

void PanelUi::Separator() { ImGui::Separator(); }

bool PanelUi::InputLine(std::string_view label, std::string& text) {
  return ImGui::InputText(std::string(label).c_str(), &text, ImGuiInputTextFlags_EnterReturnsTrue);
}

void PanelUi::ScrollingLines(std::string_view id, const std::deque<std::string>& lines,
                             uint64_t total, float height) {
  ImGui::PushID(id.data(), id.data() + id.size());
  ImGui::BeginChild("lines", ImVec2(0, height), true, ImGuiWindowFlags_HorizontalScrollbar);
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(lines.size()));
  while (clipper.Step())
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i)
      ImGui::TextUnformatted(lines[static_cast<size_t>(i)].c_str());
  // Follows the end while it is at the end; a reader who scrolled up stays where they are.
  ImGuiStorage* storage = ImGui::GetStateStorage();
  const ImGuiID seen = ImGui::GetID("seen");
  // Compares the running total, not the list's size, which stands still if old lines are dropped
  // as new ones come. The mask keeps it non-negative, so it never equals the default -1 and the
  // first draw counts as new.
  const auto last = static_cast<int>(total & 0x7fffffff);
  if (storage->GetInt(seen, -1) != last) {
    // The maximum still stems from the previous frame's content, so this asks whether the reader
    // was at the end before the new lines came.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1) ImGui::SetScrollHereY(1.0f);
    storage->SetInt(seen, last);
  }
  ImGui::EndChild();
  ImGui::PopID();
}

}  // namespace engine
