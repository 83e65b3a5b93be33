// libFuzzer entry point: any bytes as settings.json. Loading never crashes, and whatever it
// accepts keeps the fixed step inside the range the frame loop can run.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (engine::Log::SetConsole(false), true);
  (void)quiet;
  engine::Settings settings;
  settings.LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!(settings.fixedStep >= engine::Settings::kMinFixedStep &&
        settings.fixedStep <= engine::Settings::kMaxFixedStep))
    __builtin_trap();
  for (float g : {settings.gravity.x, settings.gravity.y, settings.gravity.z})
    if (!std::isfinite(g)) __builtin_trap();
  for (const char* section : {"render", "services", "tags"}) (void)settings.Section(section);
  for (int a = 0; a < engine::Settings::kLayerCount; ++a) (void)settings.LayersCollide(a, 31 - a);
  return 0;
}
