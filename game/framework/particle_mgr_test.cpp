// Pooled effects: created at a point, started, returned on time in game time.
#include "game/framework/particle_mgr.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"
#include "engine/ui/ui_rect.h"
#include "game/framework/object_pool.h"
#include "game/framework/recycle_particle.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Lets templates name RecycleParticle as a component, which the one with a stated pool size does.
void Register(engine::World& w) { engine::ComponentRegistry::Of(w).Register<RecycleParticle>(); }

// An effect whose time is 1 s of emission plus 0.5 s of particle life.
constexpr const char* kHit = R"({"kind": "template", "name": "fx_Hit", "components": [
    {"type": "ParticleSystem", "duration": 1, "startLifetime": 0.5, "emissionRate": 0,
     "bursts": [{"time": 0, "count": 5}]}]})";

// Gives each test a fresh stage and an empty pool with a new root. The folder is declared before
// the stage that reads it, and the constructor's body runs after both exist, so Init finds a World
// to create the root in. Templates may be written after the stage is built, because they are read
// when first asked for.
class EffectTest : public ::testing::Test {
 protected:
  EffectTest() {
    files.Write("Prefab/Particles/fx_Hit.json", kHit);
    files.Write("Prefab/Particles/fx_crateExpoltion.json",
                R"({"kind": "template", "name": "fx_crateExpoltion"})");  // no particle system
    // The pool is a singleton that outlives each test, so lists and templates from an earlier
    // World are dropped before the new root is made.
    pool.Clear();
    pool.Init();
  }
  // Throws for a key that was never filed; tests expecting no list use count instead.
  const RingQueue<PoolEntry>& Listed(const char* key) { return pool.poolDic.at(key); }
  size_t UnderRoot() const { return pool.PoolTrans()->object().childCount(); }

  engine::TempAssets files;
  // Quarter-second frames keep the sums of game time exact.
  engine::Stage stage{
      engine::Stage::Options{.assetsDir = files.dir(), .dt = 0.25f, .setup = Register}};
  ObjectPool& pool = ObjectPool::Instance();
  ParticleMgr& mgr = ParticleMgr::Instance();
};

TEST_F(EffectTest, NoneCreatesNothing) {
  size_t roots = stage.world().activeScene().roots().size();
  EXPECT_EQ(mgr.CreateParticle(ParticleType::None, Vec3(4, 5, 6)), nullptr);
  EXPECT_EQ(mgr.CreateParticle(ParticleType::None, pool.PoolTrans(), Vec3(1)), nullptr);
  // Both maps still empty shows that neither call got as far as loading or filing anything.
  EXPECT_TRUE(pool.poolDic.empty());
  EXPECT_TRUE(pool.GODic.empty());
  EXPECT_EQ(stage.world().activeScene().roots().size(), roots);
}

TEST_F(EffectTest, AnEffectPlaysAtItsPointAndReturnsAfterDurationPlusLifetimeOfGameTime) {
  SceneObject* hit = mgr.CreateParticle(ParticleType::fx_Hit, Vec3(2, 0, -3));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(pool.GODic.at("fx_Hit")->path, "Prefab/Particles/fx_Hit");
  EXPECT_EQ(hit->name(), "fx_Hit(Clone)");
  EXPECT_EQ(hit->parent(), &pool.PoolTrans()->object());
  EXPECT_EQ(hit->transform().position(), Vec3(2, 0, -3));
  auto* ps = hit->Get<engine::ParticleSystem>();
  ASSERT_NE(hit->Get<RecycleParticle>(), nullptr);
  EXPECT_TRUE(ps->isPlaying());

  // Six running frames of 0.25 s make up the 1.5 s of the effect. The twenty frames at time scale
  // 0 would bring it back early if the return counted frames or real time.
  stage.Tick(2);  // 0.5 s
  stage.world().time().timeScale = 0;
  stage.Tick(20);  // game time stands still: no return
  EXPECT_TRUE(hit->activeSelf());
  stage.world().time().timeScale = 1;
  stage.Tick(3);  // 1.25 s
  EXPECT_TRUE(hit->activeSelf());
  stage.Tick();  // 1.5 s
  EXPECT_FALSE(hit->activeSelf());
  ASSERT_EQ(Listed("fx_Hit(Clone)").size(), 1u);
  EXPECT_EQ(Listed("fx_Hit(Clone)").front().object.get(), hit);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(EffectTest, OverlappingRequestsOfOneListedEffectUseTwoObjects) {
  SceneObject* first = mgr.CreateParticle(ParticleType::fx_Hit, Vec3(0));
  // Six frames are the full 1.5 s, so the first object is back and is the single entry listed.
  stage.Tick(6);
  ASSERT_FALSE(first->activeSelf());
  // Takes the listed object and empties the list, so the next call has to make a second one.
  SceneObject* a = mgr.CreateParticle(ParticleType::fx_Hit, Vec3(1, 0, 0));
  SceneObject* b = mgr.CreateParticle(ParticleType::fx_Hit, Vec3(2, 0, 0));
  EXPECT_EQ(a, first);
  EXPECT_NE(b, first);
  EXPECT_EQ(b->name(), "fx_Hit(Clone)");
  // Two children and not three: the first object was reused.
  EXPECT_EQ(UnderRoot(), 2u);
  stage.Tick(6);
  EXPECT_EQ(Listed("fx_Hit(Clone)").size(), 2u);
}

// With no particle system there is no time to wait for, so no return is ever scheduled.
TEST_F(EffectTest, AnEffectWithoutAParticleSystemStaysOutAndIsNeverReused) {
  SceneObject* crate = mgr.CreateParticle(ParticleType::fx_crateExpoltion, Vec3(0, 1, 0));
  ASSERT_NE(crate->Get<RecycleParticle>(), nullptr);
  EXPECT_FALSE(crate->Get<RecycleParticle>()->ps);
  // Ten seconds, far beyond the 1.5 s of the other effect.
  stage.Tick(40);
  EXPECT_TRUE(crate->activeSelf());
  EXPECT_NE(mgr.CreateParticle(ParticleType::fx_crateExpoltion, Vec3(0)), crate);
  // No list at all, not merely an empty one: the key was never filed, which is why the second call
  // made a new object.
  EXPECT_EQ(pool.poolDic.count("fx_crateExpoltion(Clone)"), 0u);
}

TEST_F(EffectTest, EmissionStopsWheneverTheObjectIsTakenOrPutBackAndTheBusHandlerReturnsAtOnce) {
  SceneObject* hit = mgr.CreateParticle(ParticleType::fx_Hit, Vec3(0));
  auto* ps = hit->Get<engine::ParticleSystem>();
  auto* recycle = hit->Get<RecycleParticle>();
  // One frame lets the burst at time 0 come out, so there are particles to count.
  stage.Tick();
  size_t alive = ps->particles().size();
  ASSERT_GT(alive, 0u);
  Args args{42};
  // No frame passes between this call and the checks, so the return cannot have been left to a
  // routine.
  recycle->OnRecyclePaticle(args);
  EXPECT_FALSE(hit->activeSelf());
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particles().size(), alive) << "emission stops, the particles stay";
  EXPECT_EQ(Listed("fx_Hit(Clone)").size(), 1u);
  // Activating alone does not restart emission; that takes a call to Play.
  hit->SetActive(true);
  EXPECT_FALSE(ps->isPlaying());
}

// The reserve at load: up to the template's pool size and the level's need, the listed objects
// first and in their order, and no more on a second call.
TEST_F(EffectTest, AReserveFillsThePoolToThePoolSizeOrTheNeedKeepingTheListedFirst) {
  // Written here because the fixture has no such template. Its pool size of 3 lies between the
  // needs 2 and 10, so each limit decides one case.
  files.Write("Prefab/Particles/fx_BulletExplosion.json",
              R"({"kind": "template", "name": "fx_BulletExplosion", "components": [
    {"type": "ParticleSystem", "duration": 0.1, "startLifetime": 0.2, "emissionRate": 0,
     "bursts": [{"time": 0, "count": 3}]}, {"type": "RecycleParticle", "poolSize": 3}]})");
  struct Case {
    ParticleType type;
    const char* key;
    size_t need;
    size_t listed;
  } cases[] = {
      {ParticleType::fx_BulletExplosion, "fx_BulletExplosion(Clone)", 2, 2},   // the need
      {ParticleType::fx_BulletExplosion, "fx_BulletExplosion(Clone)", 10, 3},  // the pool size
      {ParticleType::fx_Hit, "fx_Hit(Clone)", 10, 1},  // no pool size stated: one
      {ParticleType::fx_Hit, "fx_Hit(Clone)", 0, 0},   // nothing needed, nothing made
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " need " << c.need);
    // Objects left from the previous case would count as listed already and spoil the expected
    // number.
    pool.Clear();
    std::vector<engine::Routine> held;
    SceneObject* first = nullptr;
    // Lists one object beforehand. Reserve has to count it, so need 2 adds just one more, and has
    // to leave it at the front.
    if (c.need > 0) {
      first = mgr.CreateParticle(c.type, Vec3(1, 2, 3));
      // Without this the return scheduled by Play would still be pending after the object is filed
      // by hand.
      first->Get<RecycleParticle>()->CancelRecycle();
      pool.Recycle(first, false);
    }
    mgr.Reserve(c.type, c.need, held);
    // The second call takes the same objects and puts them back, so the list must not grow.
    mgr.Reserve(c.type, c.need, held);
    size_t listed = pool.poolDic.count(c.key) ? Listed(c.key).size() : 0;
    EXPECT_EQ(listed, c.listed);
    // With need 0 there is no list, and Listed would throw.
    if (listed == 0) continue;
    EXPECT_EQ(Listed(c.key).front().object.get(), first);
    // Walks a copy, so popping leaves the pool's own list whole.
    for (RingQueue<PoolEntry> each = Listed(c.key); !each.empty(); each.pop_front()) {
      SceneObject* o = each.front().object.get();
      ASSERT_NE(o, nullptr);
      EXPECT_FALSE(o->activeSelf());
      // Reserve recycles without moving the objects; they are under the root because Take put them
      // there.
      EXPECT_EQ(o->parent(), &pool.PoolTrans()->object());
    }
    // Each call adds a routine for every object it takes, also for those listed before: with 3
    // listed, two calls give 6.
    EXPECT_EQ(held.size(), 2 * listed) << "a return routine made for each object taken";
  }
}

TEST_F(EffectTest, TheFormsWithAParent) {
  SceneObject* holder = stage.world().CreateObject("holder");
  holder->transform().SetPosition({10, 0, 0});
  SceneObject* hit = mgr.CreateParticle(ParticleType::fx_Hit, &holder->transform(), Vec3(0, 1, 0));
  EXPECT_EQ(hit->parent(), holder);
  // The point is local to the holder: (0, 1, 0) under a parent at x = 10 ends up at (10, 1, 0).
  EXPECT_EQ(hit->transform().position(), Vec3(10, 1, 0));
  EXPECT_TRUE(hit->Get<engine::ParticleSystem>()->isPlaying());

  // An effect for the UI must be a UI element; this one is not.
  SceneObject* panel = stage.world().CreateObject("panel");
  // The parent does have a rectangle, so the throw comes from the effect, whose template holds
  // only a particle system.
  auto* rect = panel->Add<engine::UiRect>();
  EXPECT_THROW(mgr.CreateParticle(ParticleType::fx_Hit, engine::Vec2(5, 5), rect),
               std::runtime_error);
}

TEST_F(EffectTest, TheUiFormPlacesTheEffectByItsAnchoredPosition) {
  // The UiRect in the template is what lets this effect pass the check that fx_Hit fails.
  files.Write("Prefab/Particles/fx_BulletExplosion.json",
              R"({"kind": "template", "name": "fx_BulletExplosion", "components": [
                  {"type": "UiRect"}, {"type": "ParticleSystem"}]})");
  SceneObject* panel = stage.world().CreateObject("panel");
  auto* rect = panel->Add<engine::UiRect>();
  SceneObject* fx =
      mgr.CreateParticle(ParticleType::fx_BulletExplosion, engine::Vec2(30, -20), rect);
  EXPECT_EQ(fx->parent(), panel);
  // Read from the rectangle and not the transform, since the UI form writes the anchored position
  // only.
  EXPECT_EQ(fx->Get<engine::UiRect>()->anchoredPos, engine::Vec2(30, -20));
}

}  // namespace
}  // namespace game
