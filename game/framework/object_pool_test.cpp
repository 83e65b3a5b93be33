// The object pool: hand-out and return under "(Clone)" keys, first in first out, the template
// and sprite caches, placement, and what happens when a template or an entry is wrong.
#include "game/framework/object_pool.h"

#include <gtest/gtest.h>

#include "engine/assets/component_registry.h"
#include "engine/assets/image_data.h"
#include "engine/core/world.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"

namespace game {

// A pooled object that takes a companion from the pool while it is being created.
class Escort : public engine::Component {
 public:
  // Runs inside the outer GetGO, while the escort is being instantiated and before it has its
  // final name. The nested call therefore forms "Bullet(Clone)" while "Escort(Clone)" is still
  // needed.
  void OnCreate() override {
    companion = ObjectPool::Instance().GetGO("", "Bullet", &transform(), false);
  }
  engine::SceneObject* companion = nullptr;
};

namespace {

using engine::SceneObject;
using engine::Vec3;

// Gives each test a stage with its own asset folder and an emptied pool with a new root. The pool
// itself is the shared singleton, so anything a test leaves in it has to be cleared here.
class PoolTest : public ::testing::Test {
 protected:
  PoolTest() {
    // The placement differs from zero in position and rotation, so that the placement test can
    // tell a template's own values from a reset.
    files.Write("Prefab/Particles/fx_Hit.json", R"({"kind": "template", "name": "fx_Hit",
        "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]}})");
    files.Write("Prefab/Bullet.json", R"({"kind": "template", "name": "Bullet"})");
    files.Write("refdata/sign.txt", "a table");
    files.Write("Atlas/Icon/Gold.png", engine::ImageData{}.EncodePng());
    // The pool outlives each test's World when the tests share one process.
    pool.Clear();
    // The sprite cache is static and ObjectPool::Clear does not touch it, so it is emptied
    // separately; otherwise a sprite cached by an earlier test would be returned without a load.
    ObjectPool::sptDic.clear();
    // Needs the world of this test's stage, which the member initialisers have already built.
    pool.Init();
  }
  // How many objects the pool root holds, listed or not.
  size_t UnderRoot() const { return pool.PoolTrans()->object().childCount(); }
  // Rounds to thousandths, so that small float errors from converting between parents don't fail a
  // comparison.
  Vec3 Near(const Vec3& v) const { return glm::round(v * 1000.0f) / 1000.0f; }

  // Declared before the stage because the stage's options read its directory, and members are
  // built in the order of their declaration.
  engine::TempAssets files;
  engine::Stage stage{engine::Stage::Options{.assetsDir = files.dir()}};
  ObjectPool& pool = ObjectPool::Instance();
};

// Covers the key buffers by nesting level: with one shared buffer the inner call would leave
// "Bullet(Clone)" in it, and the escort would get that name.
TEST_F(PoolTest, AnObjectWhoseCreationTakesAnotherIsStillNamedAndFiledAsItsOwnKind) {
  // The component type has to be known before the template that names it is instantiated.
  engine::ComponentRegistry::Of(stage.world()).Register<Escort>();
  files.Write("Prefab/Escort.json",
              R"({"kind": "template", "name": "Escort", "components": [{"type": "Escort"}]})");
  SceneObject* escort = pool.Get("", "Escort", false);
  auto* made = escort->Get<Escort>();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(escort->name(), "Escort(Clone)");
  EXPECT_EQ(made->companion->name(), "Bullet(Clone)");
  pool.Recycle(escort, true);
  EXPECT_EQ(pool.Get("", "Escort", false), escort) << "handed out again as an escort";
  // The companion was never recycled. The index operator adds an empty list if the key is missing,
  // so the size is 0 either way.
  EXPECT_EQ(pool.poolDic["Bullet(Clone)"].size(), 0u);
}

// The object destroyed is the older of the two, so it stands at the front of the list when the
// next call comes.
TEST_F(PoolTest, AListedObjectWhoseSceneWasUnloadedIsPassedOver) {
  SceneObject* gone = pool.Get("Particles", "fx_Hit", false);
  SceneObject* kept = pool.Get("Particles", "fx_Hit", false);
  pool.Recycle(gone, true);
  // Not moved under the pool root, though it is already there, since this form of Get uses the
  // root as parent.
  pool.Recycle(kept, false);
  stage.world().Destroy(gone);
  // Lets the destruction take effect before the pool looks at the entry.
  stage.Tick();
  EXPECT_EQ(pool.Get("Particles", "fx_Hit", false), kept);
  // Both entries are used up by now, one dropped and one handed out, so this call makes a new
  // object.
  SceneObject* fresh = pool.Get("Particles", "fx_Hit", false);
  EXPECT_NE(fresh, kept);
  EXPECT_EQ(fresh->name(), "fx_Hit(Clone)");
}

TEST_F(PoolTest, InitMakesThePoolRootAtTheTop) {
  SceneObject& root = pool.PoolTrans()->object();
  EXPECT_EQ(root.name(), "Pool");
  EXPECT_EQ(root.parent(), nullptr);
  EXPECT_EQ(pool.GetTrans(), pool.PoolTrans());
}

TEST_F(PoolTest, AnEffectGoesOutAndComesBackUnderItsKeyWithItsTemplateCached) {
  SceneObject* hit = pool.GetGO("Particles", "fx_Hit", pool.PoolTrans(), false);
  EXPECT_EQ(hit->name(), "fx_Hit(Clone)");
  EXPECT_TRUE(hit->activeSelf());
  EXPECT_EQ(hit->parent(), &pool.PoolTrans()->object());
  // The template is cached by its bare name, while the path check below shows that the folder was
  // used for the load.
  ASSERT_EQ(pool.GODic.count("fx_Hit"), 1u);
  EXPECT_EQ(pool.GODic.at("fx_Hit")->path, "Prefab/Particles/fx_Hit");

  EXPECT_EQ(pool.Recycle(hit, true), hit);
  EXPECT_FALSE(hit->activeSelf());
  ASSERT_EQ(pool.poolDic.at("fx_Hit(Clone)").size(), 1u);

  EXPECT_EQ(pool.GetGO("Particles", "fx_Hit", pool.PoolTrans(), false), hit);
  EXPECT_TRUE(hit->activeSelf());
  EXPECT_TRUE(pool.poolDic.at("fx_Hit(Clone)").empty()) << "the key stays with an empty list";
  // One child after two calls: the second call reused the object and created none.
  EXPECT_EQ(UnderRoot(), 1u);
  EXPECT_EQ(stage.log().Count(engine::LogLevel::Error), 0u);
}

// The objects are returned in the opposite order to their creation, so that b coming out first
// shows the order of return and not of creation.
TEST_F(PoolTest, ListsAreFirstInFirstOutAndAnObjectReturnedTwiceIsListedTwice) {
  SceneObject* a = pool.Get("", "Bullet", false);
  SceneObject* b = pool.Get("", "Bullet", false);
  ASSERT_NE(a, b);
  pool.Recycle(b, true);
  pool.Recycle(a, true);
  EXPECT_EQ(pool.Get("", "Bullet", false), b);
  EXPECT_EQ(pool.Get("", "Bullet", false), a);

  // Both entries refer to the same object, so the two calls that follow hand out a twice.
  pool.Recycle(a, true);
  pool.Recycle(a, true);
  EXPECT_EQ(pool.poolDic.at("Bullet(Clone)").size(), 2u);
  EXPECT_EQ(pool.Get("", "Bullet", false), a);
  EXPECT_EQ(pool.Get("", "Bullet", false), a);
}

TEST_F(PoolTest, FoldersShareOneTemplateByNameAndClearForgetsIt) {
  SceneObject* first = pool.Get("", "Bullet", false);
  ASSERT_EQ(pool.GODic.at("Bullet")->path, "Prefab/Bullet");
  // Another folder, same name: the cached template, not Prefab/Elsewhere/Bullet.
  SceneObject* second = pool.Get("Elsewhere", "Bullet", false);
  EXPECT_EQ(second->name(), "Bullet(Clone)");
  // No template exists under Elsewhere, so a lookup there would have failed and logged an error.
  EXPECT_EQ(stage.log().Count(engine::LogLevel::Error), 0u);

  pool.Recycle(first, true);
  pool.Clear();
  EXPECT_TRUE(pool.poolDic.empty());
  EXPECT_TRUE(pool.GODic.empty());
  EXPECT_FALSE(first->activeSelf()) << "cleared objects stay where they were";
  SceneObject* third = pool.Get("", "Bullet", false);
  // The first object still exists, but its list was forgotten, so the pool cannot find it and
  // makes another.
  EXPECT_NE(third, first);
  EXPECT_EQ(pool.GODic.count("Bullet"), 1u);
}

// Follows one object through creation, return and reuse. A new object takes the template's local
// placement, a listed one keeps its world placement, and a reset overrides both.
TEST_F(PoolTest, PlacementOfListedAndNewObjectsAndTheReset) {
  SceneObject* holder = stage.world().CreateObject("holder");
  holder->transform().SetPosition({10, 0, 0});
  // New: the template's local placement under the new parent.
  SceneObject* made = pool.GetGO("Particles", "fx_Hit", &holder->transform(), false);
  EXPECT_EQ(Near(made->transform().localPosition()), Vec3(1, 2, 3));
  // The holder at (10, 0, 0) plus the template's local (1, 2, 3) gives (11, 2, 3).
  EXPECT_EQ(Near(made->transform().position()), Vec3(11, 2, 3));
  // Listed: its world placement stays when it moves under another parent.
  pool.Recycle(made, true);
  EXPECT_EQ(Near(made->transform().position()), Vec3(11, 2, 3));
  SceneObject* again = pool.GetGO("Particles", "fx_Hit", &holder->transform(), false);
  ASSERT_EQ(again, made);
  // The root and the holder lie at different places, so the unchanged world position shows that
  // the local one was recomputed on each move.
  EXPECT_EQ(Near(again->transform().position()), Vec3(11, 2, 3));
  // Reset: local position and rotation zero, for a listed and for a new object alike.
  pool.Recycle(again, true);
  // The first pass takes the listed object; the list is then empty, so the second pass makes a new
  // one.
  for (int i = 0; i < 2; ++i) {
    SceneObject* reset = pool.GetGO("Particles", "fx_Hit", &holder->transform(), true);
    EXPECT_EQ(reset->transform().localPosition(), Vec3(0));
    EXPECT_EQ(Near(reset->transform().localEulerAngles()), Vec3(0));
    EXPECT_EQ(reset->parent(), holder);
  }
}

// Recycle files by the current name, while Get looks under "Bullet(Clone)", so the entry under
// "Spent" is not found.
TEST_F(PoolTest, AnObjectRenamedByItsUserIsListedUnderThatNameAndNeverHandedOut) {
  SceneObject* bullet = pool.Get("", "Bullet", false);
  bullet->SetName("Spent");
  pool.Recycle(bullet, true);
  EXPECT_EQ(pool.poolDic.at("Spent").size(), 1u);
  EXPECT_NE(pool.Get("", "Bullet", false), bullet);
  EXPECT_EQ(pool.poolDic.at("Spent").size(), 1u);
}

TEST_F(PoolTest, BeforeInitReturnedObjectsGoToTheTop) {
  // A separate pool that was never initialised; the singleton already has its root from the
  // fixture.
  ObjectPool fresh;
  SceneObject* parent = stage.world().CreateObject("parent");
  SceneObject* o = stage.world().CreateObject("o", parent);
  EXPECT_EQ(fresh.PoolTrans(), nullptr);
  fresh.Recycle(o, true);
  EXPECT_EQ(o->parent(), nullptr);
}

TEST_F(PoolTest, AMissingTemplateFailsTheCallAndIsTriedAgainNextTime) {
  // Counted beforehand, to show that the failing calls leave no half-made object at the top of the
  // scene.
  size_t roots = stage.world().activeScene().roots().size();
  for (int i = 0; i < 2; ++i)
    EXPECT_THROW(pool.GetGO("Particles", "fx_None", pool.PoolTrans(), false), std::runtime_error);
  // Two identical messages, one per call, show that the failure was not cached.
  EXPECT_EQ(stage.log().Texts(engine::LogLevel::Error),
            (std::vector<std::string>{"Failed Load_UIPrefab from Prefab/Particles/fx_None",
                                      "Failed Load_UIPrefab from Prefab/Particles/fx_None"}));
  EXPECT_EQ(pool.GODic.count("fx_None"), 0u);
  EXPECT_EQ(UnderRoot(), 0u);
  EXPECT_EQ(stage.world().activeScene().roots().size(), roots);
}

// The steps depend on each other, because a call that loads lists the asset and the next one takes
// it off again. The comments below say what the list holds at each point.
TEST_F(PoolTest, GetObjListsWhatItLoadsAndRefusesAnEntryOfAnotherKind) {
  using engine::AssetKind;
  const engine::Asset* table = pool.GetObj<AssetKind::Text>("refdata", "sign");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->path, "refdata/sign");
  EXPECT_EQ(pool.poolDic.at("sign(Clone)").size(), 1u);
  EXPECT_EQ(pool.GetObj<AssetKind::Text>("refdata", "sign"), table);  // taken from the list
  EXPECT_TRUE(pool.poolDic.at("sign(Clone)").empty());

  pool.GetObj<AssetKind::Text>("refdata", "sign");  // listed again
  // The kind is checked before the entry is popped, which is why the list still has one entry
  // afterwards.
  EXPECT_THROW(pool.GetObj<AssetKind::Image>("refdata", "sign"), std::runtime_error);
  EXPECT_EQ(pool.poolDic.at("sign(Clone)").size(), 1u) << "the refused entry stays listed";
  // Takes that entry, so the list is empty again and the load before the last check lists the
  // asset afresh.
  pool.GetObj<AssetKind::Text>("refdata", "sign");
  EXPECT_THROW(pool.GetObj<AssetKind::Text>("refdata", "shop"), std::runtime_error);
  EXPECT_TRUE(stage.log().Has(engine::LogLevel::Error, "Failed Load_Asset from refdata/shop"));

  // GetGO meets an entry that is no scene object under its key: the call fails.
  pool.GetObj<AssetKind::Text>("refdata", "sign");
  // The asset entry is found before a template is looked for, so the throw comes from the entry
  // and not from the absence of a template called sign.
  EXPECT_THROW(pool.GetGO("", "sign", nullptr, false), std::runtime_error);
}

TEST_F(PoolTest, SpritesAreCachedByFolderAndNameJoinedEvenWhenTheyFail) {
  const engine::Asset* gold = ObjectPool::GetSprite("Icon", "Gold");
  ASSERT_NE(gold, nullptr);
  // There is no Ico folder here, so getting the same asset shows that the joined key was found and
  // nothing was loaded.
  EXPECT_EQ(ObjectPool::GetSprite("Ico", "nGold"), gold) << "one key: IconGold";
  EXPECT_EQ(ObjectPool::GetSprite("Icon", "Gem"), nullptr);
  EXPECT_EQ(ObjectPool::GetSprite("Icon", "Gem"), nullptr);
  EXPECT_EQ(stage.log().Count(engine::LogLevel::Error), 1u) << "a failed load is logged once";
  // The key exists with a null value, and that entry is what keeps the second request from loading
  // again.
  EXPECT_EQ(ObjectPool::sptDic.count("IconGem"), 1u);
}

}  // namespace
}  // namespace game
