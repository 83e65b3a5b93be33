// The core in use: objects, transforms, activation hooks, destruction and scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

// Records every hook it receives into a shared journal.
struct Probe : Component {
  std::vector<std::string>* journal = nullptr;
  std::string id;
  bool throwOnUpdate = false;
  int updates = 0;
  void Note(const char* hook) {
    if (journal) journal->push_back(id + "." + hook);
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override {
    ++updates;
    if (throwOnUpdate) throw std::runtime_error("boom");
  }
  void OnDestroy() override { Note("destroy"); }
};

TEST(Transform, WorldPoseFollowsParentAndReparentingKeepsWhatWasAsked) {
  Stage stage;
  World& w = stage.world();
  SceneObject* parent = w.CreateObject("parent");
  SceneObject* child = w.CreateObject("child");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});  // yaw right: +Z turns to +X
  child->transform().SetPosition({0, 0, 1});

  child->SetParent(parent, true);
  EXPECT_NEAR(glm::distance(child->transform().position(), Vec3(0, 0, 1)), 0, 1e-4);

  child->SetParent(nullptr, true);
  child->transform().SetLocalPosition({0, 0, 1});
  child->SetParent(parent, false);  // local placement kept: one unit along the parent's forward
  EXPECT_NEAR(glm::distance(child->transform().position(), Vec3(11, 0, 0)), 0, 1e-4);
  EXPECT_NEAR(glm::distance(parent->transform().forward(), Vec3(1, 0, 0)), 0, 1e-5);

  child->transform().LookAt({11, 0, -5});
  EXPECT_NEAR(glm::distance(child->transform().forward(), Vec3(0, 0, -1)), 0, 1e-4);
}

// The world pose is cached; every change above an object must reach it, and the cached values
// must equal the ones worked out afresh from the local poses.
TEST(Transform, CachedWorldPoseFollowsEveryChangeAbove) {
  Stage stage;
  World& w = stage.world();
  SceneObject* root = w.CreateObject("root");
  SceneObject* middle = w.CreateObject("middle", root);
  SceneObject* leaf = w.CreateObject("leaf", middle);
  SceneObject* other = w.CreateObject("other");
  middle->transform().SetLocalPosition({0, 1, 0});
  leaf->transform().SetLocalPosition({0, 0, 2});
  other->transform().SetEulerAngles({0, 90, 0});
  other->transform().SetLocalScale({3, 3, 3});
  auto fresh = [](const SceneObject* o) {
    Quat rotation = o->transform().localRotation();
    Vec3 scale = o->transform().localScale();
    for (const SceneObject* p = o->parent(); p; p = p->parent()) {
      rotation = glm::normalize(p->transform().localRotation() * rotation);
      scale = p->transform().localScale() * scale;
    }
    return std::pair{rotation, scale};
  };
  auto expectFresh = [&](const char* step) {
    auto [rotation, scale] = fresh(leaf);
    EXPECT_LT(glm::distance(glm::vec4(leaf->transform().rotation().x, leaf->transform().rotation().y,
                                      leaf->transform().rotation().z, leaf->transform().rotation().w),
                            glm::vec4(rotation.x, rotation.y, rotation.z, rotation.w)),
              1e-6f)
        << step;
    EXPECT_EQ(leaf->transform().lossyScale(), scale) << step;
  };
  expectFresh("at first");  // fills the caches
  root->transform().SetEulerAngles({0, 90, 0});
  EXPECT_NEAR(glm::distance(leaf->transform().position(), Vec3(2, 1, 0)), 0, 1e-4);
  expectFresh("after the root turned");
  root->transform().SetLocalScale({2, 2, 2});
  expectFresh("after the root grew");
  middle->transform().SetLocalEulerAngles({30, 0, 0});
  expectFresh("after the middle turned");
  middle->SetParent(other, false);  // the leaf now hangs below another branch
  expectFresh("after the middle moved to another parent");
  EXPECT_NEAR(glm::distance(leaf->transform().forward(), other->transform().rotation() *
                                                             middle->transform().localRotation() *
                                                             kForward),
              0, 1e-5);
  middle->SetParent(nullptr, true);
  expectFresh("after the middle became a root");
}

TEST(World, FindObjectTakesTheFirstActiveMatchDepthFirst) {
  Stage stage;
  World& w = stage.world();
  SceneObject* a = w.CreateObject("a");
  SceneObject* hidden = w.CreateObject("hidden", a);
  SceneObject* deep = w.CreateObject("Player", hidden);
  SceneObject* second = w.CreateObject("Player", a);
  SceneObject* later = w.CreateObject("Player");
  hidden->SetActive(false);
  EXPECT_EQ(w.FindObject("Player"), second);  // the one under an inactive parent is skipped
  second->SetActive(false);
  EXPECT_EQ(w.FindObject("Player"), later);
  hidden->SetActive(true);
  EXPECT_EQ(w.FindObject("Player"), deep);
  EXPECT_EQ(w.FindObject("nobody"), nullptr);
}

TEST(Transform, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 180, 0}, {10, 20, 30}, {350, 45, 5}, {0, 270, 90}};
  for (const Vec3& e : cases) {
    Vec3 back = EulerFromQuat(QuatFromEuler(e));
    Quat a = QuatFromEuler(e), b = QuatFromEuler(back);
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(SceneObject, PathsAndSiblingOrder) {
  Stage stage;
  World& w = stage.world();
  SceneObject* root = w.CreateObject("root");
  SceneObject* a = w.CreateObject("a", root);
  SceneObject* b = w.CreateObject("b", a);
  SceneObject* c = w.CreateObject("c", root);
  EXPECT_EQ(root->Find("a/b"), b);
  EXPECT_EQ(root->Find("a/x"), nullptr);
  EXPECT_EQ(b->PathFrom(*root), "a/b");
  c->SetSiblingIndex(0);
  EXPECT_EQ(root->child(0), c);
  c->SetAsLastSibling();
  EXPECT_EQ(root->child(1), c);
}

TEST(Component, HooksFollowActivationAndEnabling) {
  std::vector<std::string> journal;  // outlives the stage, whose teardown still reports
  Stage stage;
  World& w = stage.world();
  SceneObject* parent = w.CreateObject("parent");
  SceneObject* child = w.CreateObject("child", parent);
  parent->SetActive(false);
  auto* p = child->Add<Probe>();
  p->journal = &journal;
  p->id = "p";
  EXPECT_TRUE(journal.empty()) << "an inactive object's component is not created yet";

  parent->SetActive(true);
  p->SetEnabled(false);
  p->SetEnabled(true);
  child->SetActive(false);
  stage.Tick();
  child->SetActive(true);
  stage.Tick();
  EXPECT_EQ(journal, (std::vector<std::string>{"p.create", "p.enable", "p.disable", "p.enable",
                                               "p.disable", "p.enable", "p.start"}));
  EXPECT_EQ(p->updates, 1);
}

TEST(Component, DestroyTakesEffectAtFrameEndAndRefsReadNull) {
  std::vector<std::string> journal;  // outlives the stage, whose teardown still reports
  Stage stage;
  World& w = stage.world();
  SceneObject* o = w.CreateObject("doomed");
  SceneObject* kid = w.CreateObject("kid", o);
  auto* p = kid->Add<Probe>();
  p->journal = &journal;
  p->id = "k";
  Ref<SceneObject> ro(o);
  Ref<Probe> rp(p);
  w.Destroy(o);
  EXPECT_TRUE(ro) << "still there until the frame ends";
  EXPECT_TRUE(o->destroying());
  stage.Tick();
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rp);
  EXPECT_EQ(journal, (std::vector<std::string>{"k.disable", "k.destroy"}));
}

TEST(World, FaultInAHookIsLoggedAndTheFrameGoesOn) {
  Stage stage;
  World& w = stage.world();
  auto* bad = w.CreateObject("bad")->Add<Probe>();
  bad->throwOnUpdate = true;
  auto* good = w.CreateObject("good")->Add<Probe>();
  stage.Tick(2);
  EXPECT_EQ(good->updates, 2);
  EXPECT_EQ(stage.log().Count(LogLevel::Error), 2u);
  EXPECT_TRUE(stage.log().Has(LogLevel::Error, "Probe.OnUpdate failed: boom"));
}

TEST(World, FaultInASystemIsLoggedAndTheOtherPhasesRun) {
  struct Faulty : WorldSystem {
    int tweens = 0;
    void Input(World&) override { throw std::runtime_error("listener fault"); }
    void Tweens(World&) override { ++tweens; }
  };
  Stage stage;
  auto* faulty = stage.world().Install(std::make_unique<Faulty>());
  auto* probe = stage.world().CreateObject("probe")->Add<Probe>();
  stage.Tick(2);
  EXPECT_EQ(faulty->tweens, 2);
  EXPECT_EQ(probe->updates, 2);
  EXPECT_EQ(stage.log().Texts(LogLevel::Error),
            (std::vector<std::string>{"Input failed: listener fault", "Input failed: listener fault"}));
}

TEST(World, SceneReplacementKeepsObjectsMarkedToSurvive) {
  Stage stage;
  World& w = stage.world();
  SceneObject* keep = w.CreateObject("keep");
  w.KeepAcrossLoads(*keep);
  Ref<SceneObject> gone(w.CreateObject("gone"));
  auto* probe = w.CreateObject("holder", keep)->Add<Probe>();
  w.ReplaceScenes("Next");
  EXPECT_FALSE(gone);
  EXPECT_EQ(w.FindObject("keep"), keep);
  EXPECT_EQ(w.FindActive<Probe>(), probe);
  keep->SetActive(false);
  EXPECT_EQ(w.FindActive<Probe>(), nullptr) << "the search skips inactive objects";
}

TEST(Time, ScaledTimeIsCappedAndStopsAtScaleZero) {
  Time t;
  t.Advance(1.0f);
  EXPECT_FLOAT_EQ(t.deltaTime, Time::kMaxDelta);
  t.timeScale = 0;
  t.Advance(0.1f);
  EXPECT_FLOAT_EQ(t.deltaTime, 0);
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 0.1f);
}

}  // namespace
}  // namespace engine
