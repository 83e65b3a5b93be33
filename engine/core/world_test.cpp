// The core in use: objects, transforms, activation hooks, destruction and scenes.
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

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
    EXPECT_LT(
        glm::distance(glm::vec4(leaf->transform().rotation().x, leaf->transform().rotation().y,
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
  EXPECT_NEAR(
      glm::distance(leaf->transform().forward(),
                    other->transform().rotation() * middle->transform().localRotation() * kForward),
      0, 1e-5);
  middle->SetParent(nullptr, true);
  expectFresh("after the middle became a root");
}

// Bones of many figures in one pose share a placement matrix; a bone whose pose differs, if only
// in a zero's sign, must get its own.
TEST(Transform, ASharedPlacementMatrixServesOnlyTheSamePose) {
  Stage stage;
  World& w = stage.world();
  SceneObject* root = w.CreateObject("root");
  root->transform().SetPosition({1, 2, 3});
  root->transform().SetEulerAngles({0, 30, 0});
  const Quat bent = QuatFromEuler({40, 0, 0});
  struct Bone {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  // Each differs from the one before in one part only.
  const Bone bones[] = {
      {{0, 1, 0}, bent, {1, 1, 1}},
      {{0, 1, 0}, bent, {1, 1, 1}},      // the same pose: the shared matrix
      {{0, 1.5f, 0}, bent, {1, 1, 1}},   // moved
      {{0, 1.5f, 0}, bent, {1, 1, 2}},   // stretched
      {{0, 1.5f, 0}, -bent, {1, 1, 2}},  // the same turn, other bits
      {{0, 1.5f, 0}, glm::normalize(Quat(0.9f, 0.4f, 0, 0)), {1, 1, 2}},  // turned
      {{0, 1, 0}, bent, {1, 1, 1}},                                       // back to the first
  };
  PlacementMemo memo;
  for (const Bone& b : bones) {
    SceneObject* o = w.CreateObject("bone", root);
    o->transform().SetLocalPosition(b.position);
    o->transform().SetLocalRotation(b.rotation);
    o->transform().SetLocalScale(b.scale);
    const Transform& t = o->transform();
    const Mat4 fresh = root->transform().localToWorld() *
                       TranslateRotateScale(t.localPosition(), t.localRotation(), t.localScale());
    const Mat4 shared = t.localToWorld(memo);
    EXPECT_EQ(std::memcmp(&shared, &fresh, sizeof(Mat4)), 0)
        << b.position.x << " " << b.rotation.w << " " << b.scale.y;
    EXPECT_EQ(std::memcmp(&shared, &t.localToWorld(), sizeof(Mat4)), 0);
  }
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

// The last answer is kept between lookups: each change that can put a match before it, or take
// it away, must show in the next one.
TEST(World, FindObjectSeesEachChangeSinceItsLastAnswer) {
  struct Case {
    const char* change;
    // Changes the world after "Player" (a later root) was found; returns the expected answer.
    std::function<SceneObject*(World&, SceneObject* early, SceneObject* player)> apply;
  };
  const Case cases[] = {
      {"an earlier object renamed",
       [](World&, SceneObject* early, SceneObject*) {
         early->SetName("Player");
         return early;
       }},
      {"a later one moved first among its siblings",
       [](World& w, SceneObject*, SceneObject*) {
         SceneObject* last = w.CreateObject("Player");
         EXPECT_NE(w.FindObject("Player"), last);
         last->SetSiblingIndex(0);
         return last;
       }},
      {"a later one parented under an earlier object",
       [](World& w, SceneObject* early, SceneObject*) {
         SceneObject* last = w.CreateObject("Player");
         EXPECT_NE(w.FindObject("Player"), last);
         last->SetParent(early);
         return last;
       }},
      {"an earlier one under an inactive parent switched on",
       [](World& w, SceneObject* early, SceneObject* player) {
         SceneObject* hider = w.CreateObject("hider", early);
         hider->SetActive(false);
         SceneObject* hidden = w.CreateObject("Player", hider);
         EXPECT_EQ(w.FindObject("Player"), player);
         hider->SetActive(true);
         return hidden;
       }},
      {"an earlier one created under an earlier object",
       [](World& w, SceneObject* early, SceneObject*) { return w.CreateObject("Player", early); }},
      {"the answer switched off",
       [](World&, SceneObject*, SceneObject* player) {
         player->SetActive(false);
         return static_cast<SceneObject*>(nullptr);
       }},
      {"the answer renamed",
       [](World&, SceneObject*, SceneObject* player) {
         player->SetName("someone");
         return static_cast<SceneObject*>(nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Stage stage;
    World& w = stage.world();
    SceneObject* early = w.CreateObject("early");
    SceneObject* player = w.CreateObject("Player");
    ASSERT_EQ(w.FindObject("Player"), player);
    ASSERT_EQ(w.FindObject("early"), early);  // another name asked in between
    ASSERT_EQ(w.FindObject("Player"), player);
    SceneObject* expected = c.apply(w, early, player);
    EXPECT_EQ(w.FindObject("Player"), expected);
  }
}

TEST(World, FindObjectForgetsADestroyedAnswer) {
  Stage stage;
  World& w = stage.world();
  SceneObject* first = w.CreateObject("Player");
  SceneObject* second = w.CreateObject("Player");
  ASSERT_EQ(w.FindObject("Player"), first);
  w.Destroy(first);
  stage.Tick();
  EXPECT_EQ(w.FindObject("Player"), second);
}

TEST(Transform, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0},    {30, 0, 0},   {0, 180, 0},
                        {10, 20, 30}, {350, 45, 5}, {0, 270, 90}};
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

// Counts the objects it is told of, like the physics does, clearing each note when it reads it.
struct ChangeCounter : ChangeListener {
  std::vector<SceneObject*> told;
  void ObjectChanged(SceneObject& o) override { told.push_back(&o); }
  int Take(SceneObject* o) {
    int n = static_cast<int>(std::count(told.begin(), told.end(), o));
    std::erase(told, o);
    o->ClearChangeNote();
    return n;
  }
};

// Every change above an object reaches its world pose and stamp however it is looked at, and its
// listener once per cleared note, at any depth.
TEST(Transform, ChangesAreSeenAfterEveryKindOfLookAtAnyDepth) {
  Stage stage;
  World& w = stage.world();
  SceneObject* root = w.CreateObject("root");
  SceneObject* middle = w.CreateObject("middle", root);
  SceneObject* leaf = w.CreateObject("leaf", middle);
  SceneObject* sibling = w.CreateObject("sibling", middle);
  ChangeCounter counter;
  leaf->Watch(counter);
  sibling->Watch(counter);
  leaf->transform().SetLocalPosition({0, 0, 1});
  counter.Take(leaf);
  counter.Take(sibling);
  float x = 0;
  auto moveRoot = [&] { root->transform().SetPosition({++x, 0, 0}); };

  // Only the middle's pose is read: the leaf, marked and unread, still follows.
  moveRoot();
  EXPECT_EQ(middle->transform().position().x, x);
  moveRoot();
  EXPECT_EQ(leaf->transform().position(), Vec3(x, 0, 1));

  // Only the stamp is read, never the pose: the next change still counts.
  unsigned stamp = leaf->transform().changeStamp();
  moveRoot();
  EXPECT_NE(leaf->transform().changeStamp(), stamp);
  stamp = leaf->transform().changeStamp();
  middle->transform().SetLocalEulerAngles({0, 90, 0});
  moveRoot();
  EXPECT_NE(leaf->transform().changeStamp(), stamp);

  // The listener hears of each change once per cleared note, the sibling too.
  counter.Take(leaf);
  counter.Take(sibling);
  moveRoot();
  moveRoot();
  EXPECT_EQ(counter.Take(leaf), 1);
  EXPECT_EQ(counter.Take(sibling), 1);
  moveRoot();
  EXPECT_EQ(counter.Take(leaf), 1);
  EXPECT_EQ(counter.Take(sibling), 1);

  // World scales follow scale changes whatever the pose marks say.
  EXPECT_EQ(leaf->transform().lossyScale(), Vec3(1));
  moveRoot();
  middle->transform().SetLocalScale({2, 2, 2});
  EXPECT_EQ(leaf->transform().lossyScale(), Vec3(2));
  moveRoot();
  root->transform().SetLocalScale({3, 3, 3});
  EXPECT_EQ(sibling->transform().lossyScale(), Vec3(6));
  EXPECT_EQ(leaf->transform().lossyScale(), Vec3(6));
  root->transform().SetLocalScale({1, 1, 1});
  middle->transform().SetLocalScale({1, 1, 1});
  middle->transform().SetLocalEulerAngles({0, 90, 0});

  // A subtree hung below a marked object is marked with it.
  moveRoot();
  SceneObject* late = w.CreateObject("late");
  late->transform().position();
  late->SetParent(leaf, false);
  moveRoot();
  EXPECT_LT(glm::distance(late->transform().position(), Vec3(x + 1, 0, 0)), 1e-5f);
  leaf->Unwatch();
  sibling->Unwatch();
}

// A watched bone twelve objects deep hears of moves of whatever it hangs under now: not of its
// old ancestors' after a move to another tree, of a new parent's at once, of scale changes, and
// nobody hears of anything once it is gone.
TEST(Transform, WatchersHearOfTheirAncestorsWhereverTheyHang) {
  Stage stage;
  World& w = stage.world();
  SceneObject* rootA = w.CreateObject("a");
  SceneObject* rootB = w.CreateObject("b");
  rootB->transform().SetPosition({0, 0, 100});
  std::vector<SceneObject*> chain{rootA};
  for (int i = 0; i < 12; ++i) {
    chain.push_back(w.CreateObject("bone" + std::to_string(i), chain.back()));
    chain.back()->transform().SetLocalPosition({0, 1, 0});
  }
  SceneObject* leaf = chain.back();
  SceneObject* middle = chain[6];
  ChangeCounter counter;
  leaf->Watch(counter);
  counter.Take(leaf);

  rootA->transform().SetPosition({5, 0, 0});
  EXPECT_EQ(counter.Take(leaf), 1);
  EXPECT_EQ(leaf->transform().position(), Vec3(5, 12, 0));
  unsigned stamp = leaf->transform().changeStamp();

  // Moved below the other root, its local placement kept: the old root's moves are nothing to it.
  middle->SetParent(rootB, false);
  EXPECT_EQ(counter.Take(leaf), 1);
  EXPECT_NE(leaf->transform().changeStamp(), stamp);
  EXPECT_EQ(leaf->transform().position(), Vec3(0, 7, 100));
  stamp = leaf->transform().changeStamp();
  rootA->transform().SetPosition({6, 0, 0});
  chain[3]->transform().SetLocalEulerAngles({0, 0, 90});
  EXPECT_EQ(counter.Take(leaf), 0);
  EXPECT_EQ(leaf->transform().changeStamp(), stamp);
  rootB->transform().SetLocalScale({2, 2, 2});
  EXPECT_EQ(counter.Take(leaf), 1);
  EXPECT_NE(leaf->transform().changeStamp(), stamp);
  EXPECT_EQ(leaf->transform().lossyScale(), Vec3(2));
  EXPECT_EQ(leaf->transform().position(), Vec3(0, 14, 100));

  // Made a root without keeping its pose: the world pose is its local one.
  middle->SetParent(nullptr, false);
  EXPECT_EQ(counter.Take(leaf), 1);
  EXPECT_EQ(leaf->transform().position(), Vec3(0, 7, 0));
  middle->SetParent(rootB, false);
  counter.Take(leaf);

  // A note left uncleared: that object hears nothing more, one watched after it does.
  rootB->transform().SetPosition({0, 0, 50});
  SceneObject* late = w.CreateObject("late", chain[9]);
  late->Watch(counter);
  rootB->transform().SetPosition({0, 0, 60});
  EXPECT_EQ(std::count(counter.told.begin(), counter.told.end(), leaf), 1);
  EXPECT_EQ(counter.Take(late), 1);
  counter.Take(leaf);

  // Gone with its branch: nobody is told of the moves above, and the object left standing is.
  late->Unwatch();
  w.Destroy(chain[8]);
  stage.Tick(1);
  rootB->transform().SetPosition({0, 0, 70});
  EXPECT_TRUE(counter.told.empty());
  chain[7]->Watch(counter);
  rootB->transform().SetPosition({0, 0, 80});
  EXPECT_EQ(counter.Take(chain[7]), 1);
  chain[7]->Unwatch();
}

TEST(Transform, SettingWhatIsThereChangesNothing) {
  Stage stage;
  World& w = stage.world();
  SceneObject* parent = w.CreateObject("parent");
  SceneObject* child = w.CreateObject("child", parent);
  parent->transform().SetLocalPosition({1, 2, 3});
  parent->transform().SetLocalEulerAngles({0, 30, 0});
  unsigned stamp = child->transform().changeStamp();
  parent->transform().SetLocalPosition({1, 2, 3});
  parent->transform().SetLocalEulerAngles({0, 30, 0});
  parent->transform().SetLocalScale({1, 1, 1});
  EXPECT_EQ(child->transform().changeStamp(), stamp);
  parent->transform().SetLocalPosition({1, 2, -3});
  EXPECT_NE(child->transform().changeStamp(), stamp);
  // Bit for bit: -0 is another value than 0 (fingerprints of the state read the bits).
  stamp = child->transform().changeStamp();
  child->transform().SetLocalPosition({-0.0f, 0, 0});
  EXPECT_NE(child->transform().changeStamp(), stamp);
  EXPECT_TRUE(std::signbit(child->transform().localPosition().x));
}

// Only components that have an update of their own are visited each frame; the others leave
// the list without changing the order of those that stay.
TEST(World, UpdatesRunInOrderForTheComponentsThatHaveOne) {
  struct Plain : Component {};
  struct Ordered : Component {
    std::vector<std::string>* journal = nullptr;
    std::string id;
    void OnUpdate() override { journal->push_back(id); }
  };
  std::vector<std::string> journal;
  Stage stage;
  World& w = stage.world();
  SceneObject* b = nullptr;
  for (const char* id : {"a", "b", "c"}) {
    SceneObject* o = w.CreateObject(id);
    if (o->name() == "b") b = o;
    o->Add<Plain>();
    auto* u = o->Add<Ordered>();
    u->journal = &journal;
    u->id = id;
  }
  stage.Tick(2);
  b->SetActive(false);
  stage.Tick();
  b->SetActive(true);
  stage.Tick();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"a", "b", "c", "a", "b", "c", "a", "c", "a", "b", "c"}));
}

// An update that switches a later component off or on decides whether it runs in that frame.
TEST(World, UpdatesFollowSwitchesMadeEarlierInTheFrame) {
  struct Ordered : Component {
    std::vector<std::string>* journal = nullptr;
    std::string id;
    std::vector<std::vector<bool>> switches;  // per frame, the states to put `other` in, in turn
    Component* other = nullptr;
    size_t frame = 0;
    void OnUpdate() override {
      journal->push_back(id);
      if (frame < switches.size())
        for (bool on : switches[frame]) other->object().SetActive(on);
      ++frame;
    }
  };
  std::vector<std::string> journal;
  Stage stage;
  World& w = stage.world();
  auto add = [&](const char* id) {
    auto* u = w.CreateObject(id)->Add<Ordered>();
    u->journal = &journal;
    u->id = id;
    return u;
  };
  Ordered* a = add("a");
  Ordered* b = add("b");
  add("c");
  stage.Tick();
  a->other = b;
  a->frame = 0;
  a->switches = {{false}, {true}, {false, true}, {true, false}, {}};
  stage.Tick(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c",  // all
                                               "a", "c",       // b off
                                               "a", "b", "c",  // b on again before its turn
                                               "a", "b", "c",  // off and on
                                               "a", "c",       // on and off
                                               "a", "c"}));    // still off
}

// Components go away from the middle of the update list: destroyed at a frame's end, or at once
// by an update that replaces the scenes. Those gone are not visited, the others keep their order,
// and components added afterwards take their turn.
TEST(World, UpdatesSkipComponentsGoneDuringTheFrame) {
  struct Ordered : Component {
    std::vector<std::string>* journal = nullptr;
    std::string id;
    bool replace = false;
    void OnUpdate() override {
      journal->push_back(id);
      if (replace) world().ReplaceScenes("next");
    }
  };
  std::vector<std::string> journal;
  Stage stage;
  World& w = stage.world();
  auto add = [&](const std::string& id) {
    auto* u = w.CreateObject(id)->Add<Ordered>();
    u->journal = &journal;
    u->id = id;
    return u;
  };
  add("a");
  Ordered* b = add("b");
  Ordered* c = add("c");
  add("d");
  stage.Tick();
  w.Destroy(b);
  w.Destroy(&c->object());
  stage.Tick(2);  // not visited from the moment they are destroyed, removed at the frame's end
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c", "d", "a", "d", "a", "d"}));
  journal.clear();
  add("e")->replace = true;
  add("f");
  stage.Tick();  // e replaces the scenes: f, after it, is gone before its turn
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "d", "e"}));
  journal.clear();
  add("g");
  stage.Tick(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"g", "g"}));
}

// A component switched off before its start keeps its place among those waiting: switched on
// again, it starts before those that were first enabled after it.
TEST(World, ComponentsSwitchedOffBeforeTheirStartKeepTheirPlace) {
  std::vector<std::string> journal;
  Stage stage;
  World& w = stage.world();
  auto probe = [&](const char* id) {
    auto* p = w.CreateObject(id)->Add<Probe>();
    p->journal = &journal;
    p->id = id;
    return p;
  };
  Probe* a = probe("a");
  Probe* b = probe("b");
  a->SetEnabled(false);
  b->SetEnabled(false);
  stage.Tick(3);
  probe("c");
  stage.Tick(2);
  b->SetEnabled(true);
  probe("d");
  a->SetEnabled(true);
  stage.Tick();
  b->SetEnabled(false);
  b->SetEnabled(true);
  stage.Tick();
  std::vector<std::string> starts;
  for (auto& line : journal)
    if (line.ends_with(".start")) starts.push_back(line);
  EXPECT_EQ(starts, (std::vector<std::string>{"c.start", "a.start", "b.start", "d.start"}));
  EXPECT_EQ(a->updates, 2);
  EXPECT_EQ(b->updates, 2);
}

TEST(SceneObject, DestroyingFollowsTheObjectToWhereverItHangs) {
  Stage stage;
  World& w = stage.world();
  SceneObject* doomed = w.CreateObject("doomed");
  SceneObject* kid = w.CreateObject("kid", doomed);
  SceneObject* grandkid = w.CreateObject("grandkid", kid);
  SceneObject* other = w.CreateObject("other");
  auto* probe = grandkid->Add<Probe>();
  w.Destroy(doomed);
  EXPECT_TRUE(grandkid->destroying());
  EXPECT_FALSE(probe->isActiveAndEnabled());
  kid->SetParent(other);  // rescued before the frame ends
  EXPECT_FALSE(kid->destroying());
  EXPECT_FALSE(grandkid->destroying());
  other->SetParent(doomed);
  EXPECT_TRUE(grandkid->destroying());
  other->SetParent(nullptr);
  stage.Tick();
  EXPECT_EQ(w.FindObject("doomed"), nullptr);
  EXPECT_EQ(w.FindObject("grandkid"), grandkid);
  EXPECT_FALSE(grandkid->destroying());
  EXPECT_EQ(probe->updates, 1);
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
  EXPECT_EQ(
      stage.log().Texts(LogLevel::Error),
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
