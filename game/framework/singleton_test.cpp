// Singletons and component singletons: created on first use, duplicates removed.
#include "game/framework/singleton.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/testing/stage.h"
#include "game/framework/co_delegator.h"
#include "game/framework/singleton_component.h"
#include "game/framework/util.h"

namespace game {
namespace {

// Counts its constructions in a static that is not set back, so the first check below needs a
// process in which Counter has not been used yet.
struct Counter : Singleton<Counter> {
  Counter() { ++constructed; }
  static inline int constructed = 0;
};

TEST(Singleton, CreatedOnceOnFirstUse) {
  EXPECT_EQ(Counter::constructed, 0);
  EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
  EXPECT_EQ(Counter::constructed, 1);
}

// A manager that keeps what the World's data folder was, as the asset loader does.
struct FolderKeeper : Singleton<FolderKeeper> {
  // Read once, while the first Instance() call constructs the object, so a World must be current
  // at that moment. Later Worlds do not change it.
  std::string folder = engine::World::Get().options().dataDir;
};

// The folder tells which World the keeper was made under. It stays the first one while any World
// lives and differs once both have ended.
TEST(Singleton, LivesAsLongAsTheWorldsAndTheNextWorldGetsANewOne) {
  std::string first;
  {
    engine::Stage stage;
    first = FolderKeeper::Instance().folder;
    EXPECT_EQ(first, stage.dataDir());
    engine::Stage inner;  // a World inside the first keeps it
    EXPECT_EQ(FolderKeeper::Instance().folder, first);
  }
  // Both Worlds of the block are gone by now and the keeper was deleted with the last one, so the
  // next use constructs another that reads this stage's folder.
  engine::Stage next;
  EXPECT_EQ(FolderKeeper::Instance().folder, next.dataDir());
  EXPECT_NE(FolderKeeper::Instance().folder, first);
}

// The first call creates the object and the later ones return the same component. The single root
// shows that no second object was made.
TEST(SingletonComponent, MissingInstanceIsCreatedOnAnObjectNamedAfterTheType) {
  engine::Stage stage;
  CoDelegator* host = CoDelegator::Instance();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->object().name(), "CoDelegator");
  EXPECT_EQ(CoDelegator::Instance(), host);
  EXPECT_EQ(stage.world().activeScene().roots().size(), 1u);
}

TEST(SingletonComponent, ADuplicateRemovesItselfAndItsObject) {
  engine::Stage stage;
  CoDelegator* first = CoDelegator::Instance();
  engine::SceneObject* other = stage.world().CreateObject("other");
  // The second component finds the first one registered when its OnCreate runs, so it asks for its
  // own removal and that of its object.
  other->Add<CoDelegator>();
  // The object can still be referred to here; the tick below carries out the removal, after which
  // the Ref reads null.
  engine::Ref<engine::SceneObject> ref(other);
  stage.Tick();
  EXPECT_FALSE(ref);
  EXPECT_EQ(CoDelegator::Instance(), first);
  EXPECT_TRUE(stage.log().Has(engine::LogLevel::Warning, "has instance destory CoDelegator"));
}

TEST(SingletonComponent, ADestroyedInstanceIsReplaced) {
  engine::Stage stage;
  CoDelegator* first = CoDelegator::Instance();
  engine::Ref<CoDelegator> firstRef(first);
  // Destroying the object takes its component along, which empties the static Ref and makes the
  // next Instance() call start over.
  stage.world().Destroy(&first->object());
  stage.Tick();
  ASSERT_FALSE(firstRef);
  CoDelegator* second = CoDelegator::Instance();
  // The new address is not compared with the old one, since freed memory may be handed out again.
  EXPECT_NE(second, nullptr);
  EXPECT_TRUE(engine::Ref<CoDelegator>(second));
}

TEST(SingletonComponent, OnlyAnEnabledInstanceOnAnActiveObjectIsFound) {
  engine::Stage stage;
  // One under a switched-off object is no instance: a new one is made beside it.
  engine::SceneObject* off = stage.world().CreateObject("off");
  off->SetActive(false);
  engine::SceneObject* holder = stage.world().CreateObject("holder", off);
  holder->Add<CoDelegator>();
  // The component under the switched-off object counts as alive, so the scenes are searched, but
  // the search takes only active ones and a new object is made. Its OnCreate accepts itself
  // because Instance() is marked as making it.
  CoDelegator* made = CoDelegator::Instance();
  EXPECT_EQ(made->object().name(), "CoDelegator");
  EXPECT_EQ(CoDelegator::Existing(), made);
  // Switched on, it is the duplicate and goes.
  engine::Ref<engine::SceneObject> ref(holder);
  // Turning on the parent makes the held component active too, while the instance made above is
  // already registered.
  off->SetActive(true);
  stage.Tick();
  EXPECT_FALSE(ref);
  EXPECT_EQ(CoDelegator::Instance(), made);

  // Once the instance is gone, one that stands deep in another tree is found, not made anew,
  // with a switched-off one elsewhere.
  stage.world().Destroy(&made->object());
  stage.Tick();
  engine::SceneObject* spare = stage.world().CreateObject("spare");
  spare->SetActive(false);
  spare->Add<CoDelegator>();
  engine::SceneObject* deep = stage.world().CreateObject("deep", off);
  // The switched-off spare also counts as alive, so this one is not the only component of its type
  // and its OnCreate has to go through the search.
  CoDelegator* placed = stage.world().CreateObject("keeper", deep)->Add<CoDelegator>();
  EXPECT_EQ(CoDelegator::Instance(), placed);
  // The two roots are "off" and "spare": the earlier instance's object is gone and no new one was
  // added.
  EXPECT_EQ(stage.world().activeScene().roots().size(), 2u);
}

// Asks for the task host as it is created.
struct HostSeeker : engine::Component {
  // Keeps what the lookup gave at that very moment, for the test to compare afterwards.
  void OnCreate() override { found = CoDelegator::Instance(); }
  CoDelegator* found = nullptr;
};

// Both objects are built outside the World, so their creation hooks wait for Adopt. The seeker's
// hook runs first and must find the host, whose own hook has not run; otherwise a third root would
// appear and the placed host would be the duplicate.
TEST(SingletonComponent, AnInstanceNotCreatedYetIsFoundByAnEarlierObjectsHook) {
  engine::Stage stage;
  auto seeker = std::make_unique<engine::SceneObject>("seeker");
  HostSeeker* asks = seeker->Add<HostSeeker>();
  auto host = std::make_unique<engine::SceneObject>("host");
  CoDelegator* placed = host->Add<CoDelegator>();
  std::vector<std::unique_ptr<engine::SceneObject>> roots;
  // The seeker has to come before the host, or the host would have registered itself before being
  // asked for.
  roots.push_back(std::move(seeker));
  roots.push_back(std::move(host));
  stage.world().Adopt(std::move(roots));
  EXPECT_EQ(asks->found, placed);
  EXPECT_EQ(CoDelegator::Instance(), placed);
  EXPECT_EQ(stage.world().activeScene().roots().size(), 2u);
}

TEST(Util, ChildControlsAndMissingComponents) {
  engine::Stage stage;
  engine::World& w = stage.world();
  engine::SceneObject* root = w.CreateObject("root");
  engine::SceneObject* a = w.CreateObject("a", root);
  engine::SceneObject* b = w.CreateObject("b", a);
  // This must be the only CoDelegator in the World, or it would remove itself together with b.
  auto* host = b->Add<CoDelegator>();
  EXPECT_EQ(Util::GetChildControl<CoDelegator>(root, "a/b"), host);
  // The object "a" exists but has no such component, and the next path leads to no object; both
  // give null.
  EXPECT_EQ(Util::GetChildControl<CoDelegator>(root, "a"), nullptr);
  EXPECT_EQ(Util::GetChildControl<CoDelegator>(root, "a/nowhere"), nullptr);
  // Returns the component already there; the count below confirms that none was added.
  EXPECT_EQ(Util::AddMissingComponent<CoDelegator>(b), host);
  EXPECT_EQ(b->GetAll<CoDelegator>().size(), 1u);
  // The cast gives the null a component type, where the call above passes an object. Null in gives
  // null out.
  EXPECT_EQ(Util::AddMissingComponent<CoDelegator>(static_cast<engine::Component*>(nullptr)),
            nullptr);
}

}  // namespace
}  // namespace game
