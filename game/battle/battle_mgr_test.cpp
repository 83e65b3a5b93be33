// The level's reserve at load: each enemy's volley of bullets made and parked, taken by its
// first volley in order instead of new ones, placed without touching anything.

#include "game/battle/battle_mgr.h"

#include "engine/physics/physics_world.h"
#include "game/battle/enemy_arena.h"

namespace game {
namespace {

class LevelReserveTest : public EnemyArena {
 protected:
  LevelReserveTest() {
    player->transform().SetPosition(engine::Vec3(0, 0, 100));  // out of every enemy's range
    group = stage.world().CreateObject("Enemies");
    for (int i = 0; i < 2; ++i) enemies.push_back(Spawn(-3.0f + 6 * i, 0, group));
    group->Attach(std::make_unique<EnemyMgr>());
  }

  // The bullets in the scene, in scene order.
  std::vector<Bullet*> Bullets() {
    std::vector<Bullet*> found;
    for (engine::Scene* scene : stage.world().scenes())
      for (auto& root : scene->roots()) Collect(*root, found);
    return found;
  }
  static void Collect(engine::SceneObject& o, std::vector<Bullet*>& found) {
    if (Bullet* b = o.Get<Bullet>()) found.push_back(b);
    for (auto& child : o.children()) Collect(*child, found);
  }

  engine::SceneObject* group = nullptr;
  std::vector<Enemy*> enemies;
};

TEST_F(LevelReserveTest, EachEnemyFiresTheVolleyMadeAtLoadAndMakesNoBullet) {
  // A crate right at the first enemy's gun: a reserved bullet that touched it would break it.
  engine::Vec3 gun = enemies[0]->transform().TransformPoint(enemies[0]->bulletSpawnPos);
  engine::SceneObject* crate = Block("Box", gun.x, gun.z);
  crate->transform().SetPosition(gun);
  BattleMgr::Instance().ReserveForLevel();
  BattleMgr::Instance().ReserveForLevel();  // a second call finds the volleys made
  std::vector<Bullet*> reserved = Bullets();
  ASSERT_EQ(reserved.size(), 8u);
  for (Bullet* b : reserved) {
    EXPECT_FALSE(b->object().activeSelf());
    EXPECT_EQ(b->object().parent(), &ObjectPool::Instance().PoolTrans()->object());
  }
  stage.Tick(30);
  EXPECT_TRUE(crate->activeSelf());
  crate->SetActive(false);  // out of the volley's way

  player->transform().SetPosition(engine::Vec3(0, 0, 10));
  Enemy* e = enemies[0];
  ASSERT_TRUE(stage.TickUntil([&] { return e->bullets.size() == 4; }));
  EXPECT_EQ(Bullets().size(), 8u) << "no bullet made in play";
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(e->bullets[i].get(), reserved[i]) << i;
  for (auto& b : e->bullets) EXPECT_EQ(b->enemy.get(), e);
}

}  // namespace
}  // namespace game
