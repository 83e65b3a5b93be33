// Templates, scenes and copies: fields set from files, references into the copy, hooks before
// Instantiate returns.
#include "engine/assets/object_builder.h"

#include <gtest/gtest.h>

#include "engine/assets/component_registry.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"

namespace engine {

struct Turret : Component {
  float range = 1;
  std::string label;
  Ref<SceneObject> muzzle;
  Ref<Turret> buddy;
  Ref<SceneObject> outside;
  bool sawMuzzleOnCreate = false;
  static void Describe(Fields<Turret>& f) {
    f.Add("range", &Turret::range)
        .Add("label", &Turret::label)
        .Add("muzzle", &Turret::muzzle)
        .Add("buddy", &Turret::buddy)
        .Add("outside", &Turret::outside);
  }
  void OnCreate() override { sawMuzzleOnCreate = static_cast<bool>(muzzle); }
};

namespace {

constexpr const char* kTurret = R"({
  "kind": "template", "name": "Turret", "tag": "Enemy", "layer": "Enemy",
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
  "components": [{"type": "Turret", "range": 15, "label": "north",
                  "muzzle": {"ref": "Barrel/Muzzle"}, "buddy": {"ref": "Barrel"}}],
  "children": [{"name": "Barrel", "components": [{"type": "Turret", "range": 2}],
                "children": [{"name": "Muzzle"}]}]
})";

struct BuilderTest : ::testing::Test {
  TempAssets files;
  std::unique_ptr<Stage> stage;
  void SetUp() override {
    files.Write("settings.json", R"({"tags": ["Enemy"], "layers": ["Default", "Enemy"]})");
    files.Write("Prefab/Turret.json", kTurret);
    files.Write("Prefab/Broken.json",
                R"({"kind": "template", "name": "B", "components": [{"type": "Nope"},
                    {"type": "Turret", "range": "far", "speed": 3}]})");
    files.Write("scenes/Two.json", R"({"kind": "scene", "objects": [
        {"name": "A", "components": [{"type": "Turret", "outside": {"ref": "B/Inner"}}]},
        {"name": "B", "children": [{"name": "Inner"}]},
        {"template": "Prefab/Turret", "name": "Placed", "transform": {"position": [9, 0, 0]}}]})");
    stage = std::make_unique<Stage>(Stage::Options{.assetsDir = files.dir(), .setup = [](World& w) {
                                                     ComponentRegistry::Of(w).Register<Turret>();
                                                   }});
  }
  World& world() { return stage->world(); }
  const Asset& Template(const char* path) {
    return *Resources::Of(world()).Load(path, AssetKind::Template);
  }
};

TEST_F(BuilderTest, TemplateFieldsReferencesAndHooks) {
  SceneObject* o = Instantiate(world(), Template("Prefab/Turret"));
  auto* t = o->Get<Turret>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(o->tag(), "Enemy");
  EXPECT_EQ(o->layer(), 1);
  EXPECT_FLOAT_EQ(t->range, 15);
  EXPECT_EQ(t->label, "north");
  EXPECT_EQ(t->muzzle.get(), o->Find("Barrel/Muzzle"));
  EXPECT_EQ(t->buddy.get(), o->Find("Barrel")->Get<Turret>());
  EXPECT_TRUE(t->sawMuzzleOnCreate) << "references are set before creation hooks run";
  EXPECT_TRUE(t->created());
  EXPECT_NEAR(glm::distance(o->transform().forward(), Vec3(1, 0, 0)), 0, 1e-5);

  SceneObject* second = Instantiate(world(), Template("Prefab/Turret"));
  EXPECT_NE(second->Get<Turret>()->muzzle.get(), t->muzzle.get()) << "each copy is its own tree";
}

TEST_F(BuilderTest, CopyOfALiveObjectPointsIntoTheCopy) {
  SceneObject* original = Instantiate(world(), Template("Prefab/Turret"));
  SceneObject* elsewhere = world().CreateObject("elsewhere");
  original->Get<Turret>()->outside = elsewhere;
  original->Get<Turret>()->range = 42;
  SceneObject* copy = Instantiate(world(), *original);
  auto* t = copy->Get<Turret>();
  EXPECT_FLOAT_EQ(t->range, 42);
  EXPECT_EQ(t->muzzle.get(), copy->Find("Barrel/Muzzle"));
  EXPECT_EQ(t->buddy.get(), copy->Find("Barrel")->Get<Turret>());
  EXPECT_EQ(t->outside.get(), elsewhere) << "references outside the copied tree are kept";
  EXPECT_TRUE(t->sawMuzzleOnCreate);
}

TEST_F(BuilderTest, BadDataIsLoggedAndSkipped) {
  SceneObject* o = Instantiate(world(), Template("Prefab/Broken"));
  EXPECT_EQ(o->components().size(), 1u);
  auto& log = stage->log();
  EXPECT_TRUE(log.Has(LogLevel::Error,
                      "Prefab/Broken.json: /components/0/type: unknown component "
                      "type \"Nope\" on B; it is left out"));
  EXPECT_TRUE(
      log.Has(LogLevel::Error,
              "Prefab/Broken.json: /components/1/speed: Turret has no field \"speed\" (on B)"));
  EXPECT_TRUE(log.Has(LogLevel::Error,
                      "Prefab/Broken.json: /components/1/range: \"far\" is not a "
                      "number; Turret.range on B keeps its default"));
}

TEST_F(BuilderTest, SceneLoadReplacesScenesAndPlacesTemplates) {
  SceneObject* before = world().CreateObject("before");
  Ref<SceneObject> gone(before);
  ASSERT_TRUE(LoadScene(world(), "scenes/Two"));
  EXPECT_FALSE(gone);
  Scene& scene = world().activeScene();
  EXPECT_EQ(scene.Find("A")->Get<Turret>()->outside.get(), scene.Find("B/Inner"));
  SceneObject* placed = scene.Find("Placed");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->transform().position(), Vec3(9, 0, 0));
  EXPECT_EQ(placed->Get<Turret>()->muzzle.get(), placed->Find("Barrel/Muzzle"));
  EXPECT_FALSE(LoadScene(world(), "scenes/Missing"));
}

}  // namespace
}  // namespace engine
