// Templates, scenes and copies: fields set from files, references into the copy, hooks before
// Instantiate returns.
#include "engine/assets/object_builder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <typeindex>

#include "engine/assets/component_registry.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"

namespace engine {

// Covers the kinds of field a file can set here: a number, a text, a reference to an object and
// one to a component. `sawMuzzleOnCreate` is left out of Describe, so files cannot set it and only
// the hook below writes it.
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
  // Records whether the reference was already filled when the hook ran; were hooks to run before
  // references are set, this would stay false.
  void OnCreate() override { sawMuzzleOnCreate = static_cast<bool>(muzzle); }
};

namespace {

// References are paths from the template's root without the root's own name. Root and Barrel both
// carry a Turret, so a `buddy` resolved to the wrong object would still find a component, and the
// tests compare the exact target.
constexpr const char* kTurret = R"({
  "kind": "template", "name": "Turret", "tag": "Enemy", "layer": "Enemy",
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
  "components": [{"type": "Turret", "range": 15, "label": "north",
                  "muzzle": {"ref": "Barrel/Muzzle"}, "buddy": {"ref": "Barrel"}}],
  "children": [{"name": "Barrel", "components": [{"type": "Turret", "range": 2}],
                "children": [{"name": "Muzzle"}]}]
})";

// `files` is declared before `stage`, so it is destroyed after it and the folder outlives the
// World that reads from it.
struct BuilderTest : ::testing::Test {
  TempAssets files;
  std::unique_ptr<Stage> stage;
  void SetUp() override {
    files.Write("settings.json", R"({"tags": ["Enemy"], "layers": ["Default", "Enemy"]})");
    files.Write("Prefab/Turret.json", kTurret);
    // Holds three faults: an unknown component type, a text where `range` wants a number, and a
    // field that Turret does not have.
    files.Write("Prefab/Broken.json",
                R"({"kind": "template", "name": "B", "components": [{"type": "Nope"},
                    {"type": "Turret", "range": "far", "speed": 3}]})");
    // A refers to an object listed after it, so its reference can only be resolved once B and its
    // child exist.
    files.Write("scenes/Two.json", R"({"kind": "scene", "objects": [
        {"name": "A", "components": [{"type": "Turret", "outside": {"ref": "B/Inner"}}]},
        {"name": "B", "children": [{"name": "Inner"}]},
        {"template": "Prefab/Turret", "name": "Placed", "transform": {"position": [9, 0, 0]}}]})");
    stage = std::make_unique<Stage>(Stage::Options{.assetsDir = files.dir(), .setup = [](World& w) {
                                                     ComponentRegistry::Of(w).Register<Turret>();
                                                   }});
  }
  World& world() { return stage->world(); }
  // Dereferences the result of Load, so the path must name a template file that is already
  // written; a missing file or another kind gives nullptr.
  const Asset& Template(const char* path) {
    return *Resources::Of(world()).Load(path, AssetKind::Template);
  }
};

TEST_F(BuilderTest, TemplateFieldsReferencesAndHooks) {
  SceneObject* o = Instantiate(world(), Template("Prefab/Turret"));
  auto* t = o->Get<Turret>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(o->tag(), "Enemy");
  // A layer is stored as its index in the settings' list: Default is 0, Enemy is 1.
  EXPECT_EQ(o->layer(), 1);
  EXPECT_FLOAT_EQ(t->range, 15);
  EXPECT_EQ(t->label, "north");
  EXPECT_EQ(t->muzzle.get(), o->Find("Barrel/Muzzle"));
  // The file names only the object Barrel; the field's type, Ref<Turret>, selects the component on
  // it.
  EXPECT_EQ(t->buddy.get(), o->Find("Barrel")->Get<Turret>());
  EXPECT_TRUE(t->sawMuzzleOnCreate) << "references are set before creation hooks run";
  EXPECT_TRUE(t->created());
  // A turn of 90 degrees about Y brings forward onto +X; the tolerance absorbs float rounding.
  EXPECT_NEAR(glm::distance(o->transform().forward(), Vec3(1, 0, 0)), 0, 1e-5);

  SceneObject* second = Instantiate(world(), Template("Prefab/Turret"));
  EXPECT_NE(second->Get<Turret>()->muzzle.get(), t->muzzle.get()) << "each copy is its own tree";
}

TEST_F(BuilderTest, CopyOfALiveObjectPointsIntoTheCopy) {
  SceneObject* original = Instantiate(world(), Template("Prefab/Turret"));
  SceneObject* elsewhere = world().CreateObject("elsewhere");
  // Both values differ from the file, where `range` is 15 and `outside` is not given, so a copy
  // made from the template instead of the live object would fail.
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
  // The unknown type is dropped, while the Turret with two bad fields is still added.
  EXPECT_EQ(o->components().size(), 1u);
  auto& log = stage->log();
  // The position in a message counts entries in the file, so the surviving Turret is reported as
  // /components/1 although it is the object's sole component.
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
  // The Ref can be tested after the object is destroyed; the raw pointer `before` could not.
  Ref<SceneObject> gone(before);
  ASSERT_TRUE(LoadScene(world(), "scenes/Two"));
  EXPECT_FALSE(gone);
  Scene& scene = world().activeScene();
  EXPECT_EQ(scene.Find("A")->Get<Turret>()->outside.get(), scene.Find("B/Inner"));
  SceneObject* placed = scene.Find("Placed");
  ASSERT_NE(placed, nullptr);
  // The scene's position replaces the template's own [1, 2, 3].
  EXPECT_EQ(placed->transform().position(), Vec3(9, 0, 0));
  // References inside a placed template are resolved from the placed object, not from the scene.
  EXPECT_EQ(placed->Get<Turret>()->muzzle.get(), placed->Find("Barrel/Muzzle"));
  EXPECT_FALSE(LoadScene(world(), "scenes/Missing"));
}

// What a placement made: names, tags, layers, poses, components and their fields (a reference as
// the path of its target within the placement, or "outside").
std::string Describe(const SceneObject& o, const SceneObject& root, ComponentRegistry& registry) {
  // Walks up from the target and puts each name in front, stopping at the root: Muzzle becomes
  // "root/Barrel/Muzzle" and the root itself "root". The root's name is left out, so placements
  // with different names give equal paths.
  auto pathOf = [&](const SceneObject* target) -> std::string {
    if (!target) return "none";
    std::string path;
    for (const SceneObject* p = target; p && p != &root; p = p->parent())
      path = "/" + p->name() + path;
    return target == &root || target->IsDescendantOf(root) ? "root" + path : "outside";
  };
  // Reads n consecutive floats: three for position and scale, four for the rotation's quaternion.
  // std::to_string prints six decimals, so smaller differences do not show.
  auto numbers = [](const float* v, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += " " + std::to_string(v[i]);
    return text;
  };
  const Transform& t = o.transform();
  std::string out = o.name() + " " + o.tag() + " " + std::to_string(o.layer()) +
                    (o.activeSelf() ? " on" : " off") + numbers(&t.localPosition()[0], 3) +
                    numbers(&t.localRotation()[0], 4) + numbers(&t.localScale()[0], 3) + "\n";
  for (auto& c : o.components()) {
    const Component& component = *c;
    // typeid on a reference to a polymorphic object gives its runtime class, which is the key the
    // registry is asked for.
    const ComponentType* type = registry.Find(std::type_index(typeid(component)));
    out += "  " + type->name + (c->enabled() ? "" : " (disabled)");
    for (auto& f : type->fields) {
      Json value;
      f.write(*c, value);
      out += " " + f.name + "=" + value.dump();
    }
    // Targets have different addresses in each placement, so they are compared by path; `buddy` is
    // a component and is shown by the path of its object.
    if (auto* turret = dynamic_cast<const Turret*>(&component))
      out += " muzzle→" + pathOf(turret->muzzle.get()) + " buddy→" +
             pathOf(turret->buddy ? &turret->buddy->object() : nullptr);
    out += "\n";
  }
  // The same root is passed down, so paths at every depth start from the top of the placement.
  for (auto& ch : o.children()) out += Describe(*ch, root, registry);
  return out;
}

// A template placed again and again is read from its file twice and copied from then on: every
// placement is the same as the first, nested or not, with its references into itself and its
// hooks run; a faulty template is read (and its faults logged) at every placement.
TEST_F(BuilderTest, PlacementsCopiedFromAnEarlierBuildAreTheBuildItself) {
  files.Write("Prefab/Squad.json", R"({"kind": "template", "name": "Squad", "children": [
      {"template": "Prefab/Turret", "name": "T0"}, {"template": "Prefab/Turret", "name": "T1"},
      {"template": "Prefab/Turret", "name": "T2", "active": false,
       "transform": {"position": [0, 5, 0]}}]})");
  ComponentRegistry& registry = ComponentRegistry::Of(world());
  std::vector<SceneObject*> turrets;
  // Four placements cover both ways: the first two are built from the file, the last two are
  // copies.
  for (int i = 0; i < 4; ++i) turrets.push_back(Instantiate(world(), Template("Prefab/Turret")));
  std::string first = Describe(*turrets[0], *turrets[0], registry);
  for (SceneObject* t : turrets) {
    EXPECT_EQ(Describe(*t, *t, registry), first);
    EXPECT_TRUE(t->Get<Turret>()->sawMuzzleOnCreate);
    EXPECT_EQ(t->Get<Turret>()->muzzle.get(), t->Find("Barrel/Muzzle"));
  }
  // Equal descriptions could all be wrong in the same way, so the first one is also checked
  // against the expected paths.
  EXPECT_NE(first.find("muzzle→root/Barrel/Muzzle buddy→root/Barrel"), std::string::npos) << first;

  std::vector<SceneObject*> squads;
  for (int i = 0; i < 3; ++i) squads.push_back(Instantiate(world(), Template("Prefab/Squad")));
  for (SceneObject* squad : squads) {
    EXPECT_EQ(Describe(*squad, *squad, registry), Describe(*squads[0], *squads[0], registry));
    // Position and active flag come from the place in Squad, not from the turret template.
    EXPECT_EQ(squad->Find("T2")->transform().localPosition(), Vec3(0, 5, 0));
    EXPECT_FALSE(squad->Find("T2")->activeSelf());
    EXPECT_EQ(squad->Find("T1")->Get<Turret>()->muzzle.get(), squad->Find("T1/Barrel/Muzzle"));
  }
  // T1 and T2 are copies of T0's build here: the same objects, moved and named by their places.
  std::string t0 = Describe(*squads[2]->Find("T0"), *squads[2]->Find("T0"), registry);
  std::string t1 = Describe(*squads[2]->Find("T1"), *squads[2]->Find("T1"), registry);
  // The first line holds the object's own name, which differs between T0 and T1, so the comparison
  // starts at the first line break.
  EXPECT_EQ(t1.substr(t1.find('\n')), t0.substr(t0.find('\n')));

  // Clearing first makes the count cover these three placements alone: 3 faults times 3 is 9,
  // where a copy at the third would leave 6.
  stage->log().Clear();
  for (int i = 0; i < 3; ++i) Instantiate(world(), Template("Prefab/Broken"));
  EXPECT_EQ(stage->log().Count(LogLevel::Error), 9u) << "three faults at each placement";
}

// A copy is made only while a build would read the same: after the settings change, or the
// template's file is read again, placements are built from the file.
TEST_F(BuilderTest, PlacementsFollowNewSettingsAndFilesReadAgain) {
  // Three placements bring the template to the point where copies are made, so the change below
  // meets a build that could be reused.
  for (int i = 0; i < 3; ++i) Instantiate(world(), Template("Prefab/Turret"));
  // Inserting Ground moves Enemy from index 1 to 2; a copy of the earlier build would still have
  // 1.
  ASSERT_TRUE(world().settings().LoadText(
      R"({"tags": ["Enemy"], "layers": ["Default", "Ground", "Enemy"]})"));
  EXPECT_EQ(Instantiate(world(), Template("Prefab/Turret"))->layer(), 2);
  EXPECT_EQ(Instantiate(world(), Template("Prefab/Turret"))->layer(), 2);

  std::string changed = kTurret;
  // 11 is the length of the replaced text, quotes included; Barrel's "range": 2 does not match.
  changed.replace(changed.find("\"range\": 15"), 11, "\"range\": 16");
  files.Write("Prefab/Turret.json", changed);
  // Writing the file is not enough, since Load keeps returning the cached asset until Reload
  // replaces it.
  ASSERT_NE(Resources::Of(world()).Reload("Prefab/Turret"), nullptr);
  // Runs past the two builds from the file, so a copy must show 16 as well.
  for (int i = 0; i < 3; ++i)
    EXPECT_FLOAT_EQ(Instantiate(world(), Template("Prefab/Turret"))->Get<Turret>()->range, 16);
}

}  // namespace
}  // namespace engine
