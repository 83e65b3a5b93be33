// Hello, assets: a component type that describes its fields, a template file that sets them,
// and Instantiate building the tree with its reference pointing into the copy.
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"

namespace engine {

struct Lamp : Component {
  float brightness = 1;
  Ref<SceneObject> bulb;
  static void Describe(Fields<Lamp>& f) {
    f.Add("brightness", &Lamp::brightness).Add("bulb", &Lamp::bulb);
  }
};

namespace {

TEST(AssetsHello, ATemplateFileBuildsATreeWithItsFieldsSet) {
  TempAssets files;
  files.Write("Prefab/Lamp.json", R"({
    "kind": "template", "name": "Lamp",
    "components": [{"type": "Lamp", "brightness": 0.5, "bulb": {"ref": "Bulb"}}],
    "children": [{"name": "Bulb", "transform": {"position": [0, 2, 0]}}]
  })");
  Stage stage({.assetsDir = files.dir(),
               .setup = [](World& w) { ComponentRegistry::Of(w).Register<Lamp>(); }});
  const Asset* lampTemplate = Resources::Of(stage.world()).Load("Prefab/Lamp");
  ASSERT_NE(lampTemplate, nullptr);
  EXPECT_EQ(lampTemplate->kind, AssetKind::Template);

  SceneObject* first = Instantiate(stage.world(), *lampTemplate);
  SceneObject* second = Instantiate(stage.world(), *lampTemplate);
  Lamp* lamp = second->Get<Lamp>();
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->brightness, 0.5f);
  EXPECT_EQ(lamp->bulb.get(), second->Find("Bulb")) << "the copy's own bulb";
  EXPECT_NE(lamp->bulb.get(), first->Find("Bulb"));
  EXPECT_EQ(stage.log().Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace engine
