#pragma once
// Text: a UTF-8 label drawn in its box at a size (canvas units of line height) and alignment.
// With rich text on, <color=#RRGGBB>…</color> (or #RRGGBBAA) colours a run; runs nest, and a
// tag that does not parse is shown as written.

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ui_element.h"

namespace engine {

enum class LabelAlign {
  TopLeft = 0,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight,
};

constexpr auto NamesOf(LabelAlign) {
  return MakeEnumNames<LabelAlign>("LabelAlign", {{"TopLeft", LabelAlign::TopLeft},
                                                  {"Top", LabelAlign::Top},
                                                  {"TopRight", LabelAlign::TopRight},
                                                  {"Left", LabelAlign::Left},
                                                  {"Center", LabelAlign::Center},
                                                  {"Right", LabelAlign::Right},
                                                  {"BottomLeft", LabelAlign::BottomLeft},
                                                  {"Bottom", LabelAlign::Bottom},
                                                  {"BottomRight", LabelAlign::BottomRight}});
}

// A stretch of text in one colour; colours are the label's colour or a markup colour.
struct TextRun {
  std::string text;
  Color color;
  bool operator==(const TextRun&) const = default;
};

class Text : public UiElement {
 public:
  std::string text;
  float fontSize = 40;
  LabelAlign align = LabelAlign::Center;
  bool markup = true;

  static void Describe(Fields<Text>& f);

  // The text split into coloured runs, markup removed; alpha is the label colour's alpha
  // unless a markup colour gives its own. Kept until the text, its colour or the markup
  // setting change, so a label that stays the same is not parsed again each frame.
  const std::vector<TextRun>& Runs() const;
  // The same for any text with a given base colour.
  static std::vector<TextRun> ParseRuns(std::string_view text, const Color& base);

 private:
  // What runs_ was made from.
  mutable std::vector<TextRun> runs_;
  mutable std::string runsText_;
  mutable Color runsColor_{0, 0, 0, 0};
  mutable bool runsMarkup_ = false;
  mutable bool runsKept_ = false;
};

}  // namespace engine
