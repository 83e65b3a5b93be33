/*
 * Splits a label's string into runs of one colour and keeps the result on the component. Runs
 * compares the text, colour and markup flag with those its kept list was made from and rebuilds
 * the list on a difference, through ParseRuns when markup is on. ParseRuns scans once from left to
 * right with a stack of colours, and Append collects the finished pieces.
 */
#include "engine/ui/text.h"

#include <optional>

namespace engine {
namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// Takes digits of either case: "fF" gives 15 * 16 + 15 = 255. One character that is not a hex
// digit fails the whole value.
std::optional<int> HexByte(std::string_view two) {
  int value = 0;
  for (char c : two) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return std::nullopt;
    value = value * 16 + d;
  }
  return value;
}

// "#RRGGBB" or "#RRGGBBAA"; without alpha digits the current alpha stays.
std::optional<Color> ParseColor(std::string_view hex, float alpha) {
  if (hex.size() != 7 && hex.size() != 9) return std::nullopt;
  if (hex[0] != '#') return std::nullopt;
  Color c{0, 0, 0, alpha};
  // Seven characters give three rounds (1, 3 and 5 are below 7) and leave alpha as passed in; nine
  // give a fourth, which overwrites it.
  for (size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
    auto byte = HexByte(hex.substr(1 + i * 2, 2));
    if (!byte) return std::nullopt;
    c[static_cast<int>(i)] = static_cast<float>(*byte) / 255.0f;
  }
  return c;
}

void Append(std::vector<TextRun>& runs, std::string_view text, const Color& color) {
  if (text.empty()) return;
  // Equal neighbours merge, so a tag that repeats the current colour adds no run.
  if (!runs.empty() && runs.back().color == color) {
    runs.back().text += text;
    return;
  }
  runs.push_back({std::string(text), color});
}

}  // namespace

void Text::Describe(Fields<Text>& f) {
  f.Inherit<UiElement>()
      .Add("text", &Text::text)
      .Add("fontSize", &Text::fontSize, FieldRange{1, 512})
      .Add("align", &Text::align)
      .Add("markup", &Text::markup);
}

const std::vector<TextRun>& Text::Runs() const {
  // A rebuild replaces runs_, so a changed colour or markup flag also ends the life of spans taken
  // from an earlier call.
  if (runsKept_ && runsMarkup_ == markup && runsColor_ == color && runsText_ == text) return runs_;
  if (!markup)
    runs_ = text.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{text, color}};
  else
    runs_ = ParseRuns(text, color);
  runsText_ = text;
  runsColor_ = color;
  runsMarkup_ = markup;
  runsKept_ = true;
  return runs_;
}

std::vector<TextRun> Text::ParseRuns(std::string_view s, const Color& base) {
  std::vector<TextRun> runs;
  // The base colour at the bottom is never popped, so back() is valid throughout. A tag left open
  // colours the text to its end.
  std::vector<Color> stack{base};
  size_t plainStart = 0, i = 0;
  while (i < s.size()) {
    if (s[i] != '<') {
      ++i;
      continue;
    }
    std::string_view rest = s.substr(i);
    if (rest.starts_with(kOpen)) {
      size_t end = rest.find('>');
      // Without alpha digits a nested colour takes the base alpha, not that of the tag around it.
      auto color = end == std::string_view::npos
                       ? std::nullopt
                       : ParseColor(rest.substr(kOpen.size(), end - kOpen.size()), base.a);
      if (color) {
        Append(runs, s.substr(plainStart, i - plainStart), stack.back());
        stack.push_back(*color);
        // For a six-digit colour the '>' is at index 14 of rest, so the scan moves on by 15.
        i += end + 1;
        plainStart = i;
        continue;
      }
    } else if (rest.starts_with(kClose) && stack.size() > 1) {
      // The text is added before the pop, so that it still gets the inner colour.
      Append(runs, s.substr(plainStart, i - plainStart), stack.back());
      stack.pop_back();
      i += kClose.size();
      plainStart = i;
      continue;
    }
    // Not a usable tag: plainStart stays where it is, so the '<' goes out with the plain text
    // around it.
    ++i;
  }
  Append(runs, s.substr(plainStart), stack.back());
  return runs;
}

}  // namespace engine
