// libFuzzer entry point: any bytes as a template file, built into a World with every engine and
// game component type and the shipped resource folder (so that it may place shipped templates),
// run for two frames and destroyed. Nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/game_components.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/object_builder.h"
#include "engine/core/json_value.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/engine_runtime.h"

namespace {

engine::World& FuzzWorld() {
  static std::unique_ptr<engine::World> world = [] {
    engine::Log::SetConsole(false);
    engine::WorldOptions options;
    options.assetsDir = SR_SOURCE_ASSETS;
    options.headless = true;
    options.fixedDt = 0.02f;
    // No data folder: the save is kept in memory.
    auto w = std::make_unique<engine::World>(options);
    engine::InstallEngine(*w);
    app::RegisterGameComponents(engine::ComponentRegistry::Of(*w));
    return w;
  }();
  return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::World& world = FuzzWorld();
  // The loaders refuse a file nested deeper than this before parsing it; so does the target.
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!engine::json_value::TooDeep(text).empty()) return 0;
  auto file = nlohmann::json::parse(data, data + size, nullptr, false);
  if (file.is_discarded() || !file.is_object()) return 0;
  engine::Asset asset;
  asset.kind = engine::AssetKind::Template;
  asset.path = "Prefab/Fuzz";
  asset.name = "Fuzz";
  asset.file = "Prefab/Fuzz.json";
  asset.json = std::make_shared<const nlohmann::json>(std::move(file));
  engine::SceneObject* root = engine::Instantiate(world, asset);
  world.Tick(0.02f);
  world.Destroy(root);
  world.Tick(0.02f);
  return 0;
}
