// The boot object: it keeps its task host, moves to the persistent scene, and a second one
// leaves the duplicate check to the task host it brings.
#include "game/boot/launch.h"

#include <gtest/gtest.h>

#include "engine/assets/component_registry.h"
#include "engine/assets/object_builder.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"
#include "game/boot/framework_components.h"
#include "game/framework/co_delegator.h"

namespace game {
namespace {

TEST(Launch, BootObjectKeepsItsHostAndASecondLaunchIsNotRemoved) {
  engine::TempAssets files;
  files.Write("scenes/Boot.json", R"({"kind": "scene", "objects": [
      {"name": "Boot", "components": [{"type": "CoDelegator"}, {"type": "Launch"}]}]})");
  engine::Stage stage(
      engine::Stage::Options{.assetsDir = files.dir(), .setup = [](engine::World& w) {
                               RegisterFrameworkComponents(engine::ComponentRegistry::Of(w));
                             }});
  ASSERT_TRUE(engine::LoadScene(stage.world(), "scenes/Boot"));
  engine::SceneObject* boot = stage.world().FindObject("Boot");
  ASSERT_NE(boot, nullptr);
  EXPECT_EQ(boot->GetAll<CoDelegator>().size(), 1u);
  EXPECT_EQ(boot->scene(), &stage.world().persistentScene());
  EXPECT_EQ(stage.world().time().targetFrameRate, 60);
  auto lines = stage.log().Texts(engine::LogLevel::Info);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], " Launch Awake Begin......");
  EXPECT_EQ(lines[1], " ZembraFrameWork Version:0.1.0");

  // A second boot component passes no duplicate check of its own; the task host it adds is the
  // duplicate that goes, taking its object along.
  stage.world().CreateObject("second")->Add<Launch>();
  stage.Tick();
  EXPECT_FALSE(stage.log().Has(engine::LogLevel::Warning, "has instance destory Launch"));
  EXPECT_TRUE(stage.log().Has(engine::LogLevel::Warning, "has instance destory CoDelegator"));
  EXPECT_EQ(boot->GetAll<CoDelegator>().size(), 1u);
}

}  // namespace
}  // namespace game
