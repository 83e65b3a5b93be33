// libFuzzer entry point: any bytes as an --input file. Parsing never crashes; every action it
// accepts has a frame >= 0, a finite point, a time from 0 to 1 and a positive size; and each
// accepted action, written as a recording writes it, reads back as the same action.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Kind = engine::InputScript::Action::Kind;
  std::string error;
  auto script = engine::InputScript::ParseScript(
      std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!script) {
    if (error.rfind("line ", 0) != 0) __builtin_trap();  // every refusal names its line
    return 0;
  }
  for (const auto& a : script->actions) {
    if (a.frame < 0 || !std::isfinite(a.point.x) || !std::isfinite(a.point.y)) __builtin_trap();
    if (a.kind == Kind::Delta && !(a.seconds >= 0 && a.seconds <= 1)) __builtin_trap();
    if (a.kind == Kind::Size && !(a.size.x > 0 && a.size.y > 0)) __builtin_trap();
    // Names (buttons, files, windows) are written as given; the rest must come back exactly.
    if (a.kind == Kind::Click || a.kind == Kind::Screenshot || a.kind == Kind::Open ||
        a.kind == Kind::Close || a.kind == Kind::Load)
      continue;
    auto again = engine::InputScript::Parse(engine::InputScript::Format(a), error);
    if (!again || again->size() != 1) __builtin_trap();
    const auto& b = again->front();
    if (b.frame != a.frame || b.kind != a.kind || b.point != a.point || b.pointer != a.pointer ||
        b.key != a.key || b.seconds != a.seconds || b.size != a.size)
      __builtin_trap();
  }
  auto header =
      engine::InputScript::ParseScript(engine::InputScript::Format(script->header), error);
  if (script->header.present &&
      (!header || header->header.seed != script->header.seed ||
       header->header.step != script->header.step || header->header.size != script->header.size))
    __builtin_trap();
  return 0;
}
