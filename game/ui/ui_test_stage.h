#pragma once
// The screens' test stage: a copy of the game's UI assets (plus whatever a test adds) in a
// temporary resource folder, the framework's and the screens' components registered, the UI
// root in place, and the process-wide managers emptied of any earlier test's World.

#include <filesystem>
#include <string>

#include "engine/assets/component_registry.h"
#include "engine/assets/object_builder.h"
#include "engine/core/world.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "game/battle/battle_components.h"
#include "game/boot/framework_components.h"
#include "game/boot/game_state_mgr.h"
#include "game/framework/send.h"
#include "game/ui/ui_components.h"
#include "game/ui/window_mgr.h"

namespace game {

class UiTestStage {
 public:
  explicit UiTestStage(float dt = 1.0f / 60.0f) : stage_(Options(files_.dir(), dt)) {
    root_ = engine::Instantiate(world(), *engine::Resources::Of(world()).Load("ui/Prefab/UIRoot"));
  }
  ~UiTestStage() { Send::Instance().trace = false; }

  engine::Stage& stage() { return stage_; }
  engine::World& world() { return stage_.world(); }
  engine::TempAssets& files() { return files_; }
  engine::SceneObject* root() const { return root_; }

  // The screen point at the centre of the object's box.
  engine::Vec2 ScreenCentre(const engine::SceneObject& o) const {
    engine::UiBox box;
    const engine::Canvas* canvas = nullptr;
    if (!engine::UiSystem::BoxOf(o, box, &canvas)) return {-1, -1};
    return canvas->ToScreen(box.center());
  }
  // A press and a release at the object's centre, routed in the next frame.
  void Tap(const engine::SceneObject& o) {
    engine::Vec2 p = ScreenCentre(o);
    stage_.Press(p);
    stage_.Release(p);
    stage_.Tick();
  }

 private:
  static engine::Stage::Options Options(const std::string& dir, float dt) {
    namespace fs = std::filesystem;
    fs::copy(fs::path(engine::Stage::DefaultAssetsDir()) / "ui", fs::path(dir) / "ui",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return {.assetsDir = dir, .dt = dt, .setup = [](engine::World& w) {
              RegisterFrameworkComponents(engine::ComponentRegistry::Of(w));
              RegisterUiComponents(engine::ComponentRegistry::Of(w));
              RegisterBattleComponents(engine::ComponentRegistry::Of(w));
            }};
  }

  engine::TempAssets files_;
  engine::Stage stage_;
  engine::SceneObject* root_ = nullptr;
};

}  // namespace game
