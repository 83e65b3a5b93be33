#pragma once
// TableText: "{0}"-style texts from the data tables, filled positionally. A text whose format is
// malformed is data, not code: it is logged and shown as it is.

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace game {

class TableText {
 public:
  template <typename... A>
  static std::string Format(std::string_view text, const A&... args) {
    try {
      return fmt::format(fmt::runtime(text), args...);
    } catch (const fmt::format_error& e) {
      engine::Log::Error("malformed format text \"" + std::string(text) + "\": " + e.what());
      return std::string(text);
    }
  }
};

}  // namespace game
