// The game's own effect templates, as the boot preloads them: the preload leaves one object of
// each effect in the pool, and the battle's templates load with every component they carry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/testing/stage.h"
#include "game/battle/battle_components.h"
#include "game/boot/framework_components.h"
#include "game/framework/object_pool.h"
#include "game/framework/particle_mgr.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Puts both component sets into this world's own registry, because the tests load battle templates
// as well as the framework's effects.
void RegisterWithBattle(engine::World& w) {
  RegisterFrameworkComponents(engine::ComponentRegistry::Of(w));
  RegisterBattleComponents(engine::ComponentRegistry::Of(w));
}

// The game's own templates, as the boot preloads them.
class PreloadTest : public ::testing::Test {
 protected:
  PreloadTest() {
    // The pool is a singleton shared by the tests, and the exact counts below hold only if nothing
    // pooled by an earlier test remains.
    pool.Clear();
    pool.Init();
  }
  // Declared first, so the stage and its world exist before the singletons are fetched and the
  // constructor body sets up the pool.
  engine::Stage stage{engine::Stage::Options{.setup = RegisterWithBattle}};
  ObjectPool& pool = ObjectPool::Instance();
  ParticleMgr& mgr = ParticleMgr::Instance();
};

TEST_F(PreloadTest, LeavesExactlyOneInactiveObjectOfEachEffectAtTheOriginForGood) {
  mgr.PreLoadTemplates();
  stage.Tick(600);  // ten seconds: long past every effect's time
  EXPECT_EQ(stage.log().Count(engine::LogLevel::Error), 0u);
  for (const char* key :
       {"fx_BulletExplosion(Clone)", "fx_Hit(Clone)", "fx_crateExpoltion(Clone)"}) {
    // Stops the test here on a missing key, since at() would throw on it; the size check below
    // likewise guards front() against an empty list.
    ASSERT_EQ(pool.poolDic.count(key), 1u) << key;
    const auto& list = pool.poolDic.at(key);
    ASSERT_EQ(list.size(), 1u) << key;
    SceneObject* o = list.front().object.get();
    EXPECT_FALSE(o->activeSelf()) << key;
    EXPECT_EQ(o->parent(), &pool.PoolTrans()->object()) << key;
    EXPECT_EQ(o->transform().position(), Vec3(0)) << key;
  }
  // One child per effect: the preload left no extra object under the pool's transform.
  EXPECT_EQ(pool.PoolTrans()->object().childCount(), 3u);
}

TEST_F(PreloadTest, RepeatedBurstsCreateNoObjectsOnceThePoolIsWarm) {
  mgr.PreLoadTemplates();
  // All 24 effects start with no tick between them, so none can be reused within the burst; the
  // ticks afterwards give them time to return to the pool.
  auto burst = [&] {
    for (int i = 0; i < 8; ++i)
      for (ParticleType t : {ParticleType::fx_BulletExplosion, ParticleType::fx_Hit,
                             ParticleType::fx_crateExpoltion})
        mgr.CreateParticle(t, Vec3(i, 0, 0));
    stage.Tick(300);
  };
  burst();
  size_t warm = pool.PoolTrans()->object().childCount();
  // Eight of each of three effects. The preloaded object of each kind serves the first request, so
  // the first burst adds seven per kind.
  EXPECT_EQ(warm, 24u);
  for (int round = 0; round < 3; ++round) burst();
  EXPECT_EQ(pool.PoolTrans()->object().childCount(), warm);
  // Eight entries per key mean that every object came back, and came back once: a lost one would
  // give fewer, a double return more.
  for (auto& [key, list] : pool.poolDic) EXPECT_EQ(list.size(), 8u) << key;
}

TEST_F(PreloadTest, TheBattleTemplatesLoad) {
  for (const char* name : {"fx_RushTrail", "fx_MuzzleFlash"}) {
    SceneObject* fx = pool.GetGO("Particles", name, pool.PoolTrans(), false);
    EXPECT_NE(fx->Get<engine::ParticleSystem>(), nullptr) << name;
  }
  SceneObject* bullet = pool.GetGO("", "Bullet", pool.PoolTrans(), false);
  EXPECT_EQ(bullet->name(), "Bullet(Clone)");
  EXPECT_EQ(bullet->tag(), "Bullet");
  // Checked last so that it covers the loading of all three templates.
  EXPECT_EQ(stage.log().Texts(engine::LogLevel::Error), std::vector<std::string>{});
}

}  // namespace
}  // namespace game
