// libFuzzer entry point: any bytes as an --input file. Parsing never crashes, and every action
// it accepts has a frame >= 0 and a finite point.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto actions =
      engine::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!actions) {
    if (error.rfind("line ", 0) != 0) __builtin_trap();  // every refusal names its line
    return 0;
  }
  for (const auto& a : *actions)
    if (a.frame < 0 || !std::isfinite(a.point.x) || !std::isfinite(a.point.y)) __builtin_trap();
  return 0;
}
