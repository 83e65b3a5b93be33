#pragma once
// PanelUi: the widgets a panel that the game adds to the inspector draws with (the bus, the
// windows), so that the GUI library stays inside this module. Each call lays out one widget
// under the last; ids are the labels, unique within the panel.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PanelUi {
 public:
  void Text(std::string_view text);
  void Heading(std::string_view text);
  bool Button(std::string_view label);  // true on the frame it is clicked
  // Buttons side by side, wrapping at the panel's edge; the index of the one clicked, or -1.
  int ButtonRow(const std::vector<std::string>& labels);
  void SameLine();
  void Separator();
  // A one-line text field; true when Enter was pressed in it.
  bool InputLine(std::string_view label, std::string& text);
  // A scrolling list of lines `height` pixels high (0: the rest of the panel) that follows the
  // newest line while it is scrolled to the end; `total` counts every line added so far.
  void ScrollingLines(std::string_view id, const std::deque<std::string>& lines, uint64_t total,
                      float height = 0);
};

}  // namespace engine
