// Bullets in flight and on contact: what each tag does, the hit messages, and how bullets go
// back to their enemy.

#include <nlohmann/json.hpp>

#include "engine/physics/collider.h"
#include "game/battle/box.h"
#include "game/battle/enemy_arena.h"
#include "game/battle/shield.h"

namespace game {
namespace {

// Lets a test fire single shots by hand and follow the bullet. The target is set only for the
// length of a Shoot call, and the shot just fired is read from the back of the enemy's list.
class BulletTest : public EnemyArena {
 protected:
  BulletTest() {
    enemy = Spawn(0, 0);
    // The enemy fires by hand here; its own cycle stays out of the way.
    enemy->target = nullptr;
  }

  // One shot at the point, as the enemy fires it.
  Bullet* Fire(const engine::Vec3& at) {
    aim->transform().SetPosition(at);
    enemy->target = aim;
    enemy->Shoot();
    enemy->target = nullptr;
    return enemy->bullets.back().get();
  }
  // Parked means all of it at once: listed with the enemy, inactive, Idle and with gravity off. A
  // bullet that missed one of these would start its next flight in a wrong condition.
  bool Parked(const Bullet* b) const {
    bool listed = false;
    for (auto& p : enemy->bulletsPool) listed = listed || p.get() == b;
    return listed && !b->object().activeSelf() && b->bulletState == BulletState::Idle &&
           !b->m_rig->useGravity;
  }

  Enemy* enemy = nullptr;
  // A bare object with no collider, so a bullet can be aimed at it without striking it.
  engine::SceneObject* aim = stage.world().CreateObject("aim");
};

TEST_F(BulletTest, FliesLevelAndSlowerAtALowTarget) {
  // The target lies on the ground, below the gun. With the gun about 1.25 up and 9 away, the level
  // share is 9 / 9.09, or 0.99, so the bullet flies at about 9.9 units a second: under 10 but over
  // 9.
  Bullet* b = Fire(engine::Vec3(0, 0, 10));
  engine::Vec3 start = b->transform().position();
  EXPECT_GT(start.y, 1);
  stage.Tick(30);
  engine::Vec3 end = b->transform().position();
  EXPECT_NEAR(end.y, start.y, 1e-4f);
  float speed = glm::distance(end, start) / (30 * kDt);
  EXPECT_LT(speed, 10);
  EXPECT_GT(speed, 9);
  EXPECT_EQ(b->bulletState, BulletState::Fly);
}

TEST_F(BulletTest, EachTagDecidesWhatAFlyingBulletDoes) {
  int* hitShield = Count(SendType::HitShield);
  int* hitPlayer = Count(SendType::HitPlayer);
  struct Case {
    const char* tag;
    bool dynamic;
    BulletState after;
    int shieldMessages;
    int playerMessages;
  };
  // The Enemy row stands for a tag that OnTrigger has no branch for: the bullet flies on and
  // nothing is sent.
  const Case cases[] = {
      {"Shield", true, BulletState::Hit, 1, 0},  {"Wall", false, BulletState::Hit, 0, 0},
      {"Player", true, BulletState::Idle, 0, 1}, {"Box", true, BulletState::Idle, 0, 0},
      {"Enemy", true, BulletState::Fly, 0, 0},
  };
  // Each case gets its own lane, 8 units from the last, so blocks left standing by earlier cases
  // are out of the bullet's way.
  float x = -20;
  for (const Case& c : cases) {
    *hitShield = *hitPlayer = 0;
    engine::SceneObject* block = Block(c.tag, x, 5, c.dynamic);
    if (std::string(c.tag) == "Shield") block->Add<Shield>();
    enemy->transform().SetPosition(engine::Vec3(x, 0, 0));
    Bullet* b = Fire(engine::Vec3(x, 1.25f, 10));
    // The result is not asserted because the Enemy case is meant to run out the time. At speed 10,
    // 40 ticks of a sixtieth of a second cover about 6.7 units, enough to pass the block at z = 5.
    stage.TickUntil([&] { return b->bulletState != BulletState::Fly; }, 40);
    EXPECT_EQ(b->bulletState, c.after) << c.tag;
    EXPECT_EQ(*hitShield, c.shieldMessages) << c.tag;
    EXPECT_EQ(*hitPlayer, c.playerMessages) << c.tag;
    EXPECT_EQ(b->m_rig->useGravity, c.after == BulletState::Hit) << c.tag;
    EXPECT_EQ(Parked(b), c.after == BulletState::Idle) << c.tag;
    EXPECT_EQ(block->activeSelf(), std::string(c.tag) != "Box") << "only a crate bursts";
    if (Shield* shield = block->Get<Shield>()) {
      EXPECT_TRUE(shield->isShake);
    }
    x += 8;
  }
}

TEST_F(BulletTest, AFallingBulletSendsNothingAndReturnsOnTheGround) {
  int* hitShield = Count(SendType::HitShield);
  int* hitPlayer = Count(SendType::HitPlayer);
  Block("Wall", 0, 5);
  // The hero's body lies below the wall's far side, where the dropped bullet falls.
  engine::SceneObject* body = Block("Player", 0, 5.6f, true);
  body->transform().SetPosition(engine::Vec3(0, 0.3f, 5.6f));
  // Half the height of 0.6 is the 0.3 set above, so the flattened body rests on the ground, well
  // under the bullet's flight at 1.25.
  body->transform().SetLocalScale(engine::Vec3(4, 0.6f, 1.2f));
  Bullet* b = Fire(engine::Vec3(0, 1.25f, 10));
  ASSERT_TRUE(stage.TickUntil([&] { return b->bulletState == BulletState::Hit; }));
  // Body and ground both park a falling bullet; only the body's branch could send HitPlayer, and
  // it does so for a bullet in Fly alone.
  ASSERT_TRUE(stage.TickUntil([&] { return b->bulletState == BulletState::Idle; }, 120));
  EXPECT_EQ(*hitShield, 0);
  EXPECT_EQ(*hitPlayer, 0) << "only a flying bullet hits the hero";
  EXPECT_TRUE(Parked(b));
}

TEST_F(BulletTest, ABulletThatStruckAWallFallsToTheGroundAndComesBack) {
  Block("Wall", 0, 5);
  Bullet* b = Fire(engine::Vec3(0, 1.25f, 10));
  ASSERT_TRUE(stage.TickUntil([&] { return b->bulletState == BulletState::Hit; }));
  float y = b->transform().position().y;
  ASSERT_TRUE(stage.TickUntil([&] { return b->bulletState == BulletState::Idle; }, 120));
  EXPECT_LT(b->transform().position().y, y);
  EXPECT_TRUE(Parked(b));
  // Parking moves the bullet from the list of fired ones to the idle list, and the next shot moves
  // it back.
  EXPECT_TRUE(enemy->bullets.empty());
  EXPECT_EQ(enemy->bulletsPool.size(), 1u);
  Fire(engine::Vec3(0, 1.25f, 10));
  EXPECT_EQ(enemy->bullets.front().get(), b) << "the idle bullet is reused before the pool";
  EXPECT_TRUE(enemy->bulletsPool.empty());
}

TEST_F(BulletTest, AFlyingBulletReusedJumpsBackToTheGunWithoutStrikingOnTheWay) {
  int* hitPlayer = Count(SendType::HitPlayer);
  Bullet* b = Fire(engine::Vec3(0, 1.25f, 30));
  stage.Tick(60);  // about ten units out
  // Between the gun and the bullet now stand a crate and the hero.
  engine::SceneObject* crate = Block("Box", 0, 4, true);
  engine::SceneObject* hero = Block("Player", 0, 7, true);
  stage.Tick();
  // Moved to the idle list by hand and not through Park, so the bullet is still active and in Fly,
  // with its body far out, when the next shot takes it.
  enemy->bulletsPool.push_back(enemy->bullets.front());
  enemy->bullets.clear();
  Bullet* again = Fire(engine::Vec3(-10, 1.25f, 0));  // away from both
  ASSERT_EQ(again, b);
  // The return to the gun has to be a jump. A swept move like the one in OnUpdate would pass
  // through the hero at z = 7 and the crate at z = 4 and strike both.
  EXPECT_LT(glm::length(b->transform().position() - engine::Vec3(0.18f, 1.25f, 0.82f)), 0.2f);
  // Gives a contact made by the jump time to be reported before the checks.
  stage.Tick(5);
  EXPECT_TRUE(crate->activeSelf());
  EXPECT_TRUE(hero->activeSelf());
  EXPECT_EQ(*hitPlayer, 0);
  EXPECT_EQ(b->bulletState, BulletState::Fly);
}

TEST_F(BulletTest, RestartParksEveryBulletWithItsEnemy) {
  Block("Wall", 0, 5);
  Bullet* falling = Fire(engine::Vec3(0, 1.25f, 10));
  ASSERT_TRUE(stage.TickUntil([&] { return falling->bulletState == BulletState::Hit; }));
  // Fired sideways, clear of the wall at z = 5, so that the restart finds one bullet falling and
  // one flying. The first is not idle yet, so this shot needs a second bullet.
  Bullet* flying = Fire(engine::Vec3(-10, 1.25f, 0));
  stage.Tick();
  Restart();
  EXPECT_TRUE(Parked(falling));
  EXPECT_TRUE(Parked(flying));
  EXPECT_TRUE(enemy->bullets.empty());
  // The second restart finds both bullets parked already and recycles them again.
  Restart();
  EXPECT_EQ(enemy->bulletsPool.size(), 2u) << "a parked bullet is listed once";
}

// The level's crates stand as high as the enemies' bullets fly, so a crate between an enemy and
// the hero is burst by the first bullet of the volley, and its aim line ends at the crate.
class CrateInTheLine : public EnemyArena {};

TEST_F(CrateInTheLine, AVolleyBurstsTheCrateBetweenTheEnemyAndTheHero) {
  // The crate's size is read from the level template, so the test follows the level if its crates
  // are resized.
  const engine::Asset* level =
      engine::Resources::Of(stage.world()).Load("Prefab/Level", engine::AssetKind::Template);
  ASSERT_NE(level, nullptr);
  Enemy* enemy = Spawn(0, 0);
  // A crate as the level has them, halfway to the target.
  engine::SceneObject* crate = stage.world().CreateObject("Crate");
  crate->SetTag("Box");
  crate->SetLayer(stage.world().settings().LayerIndex("Box"));
  // Zero stands for not found: if no group is named "Crates", the check on scale.y below stops the
  // test.
  engine::Vec3 scale(0);
  for (const auto& group : (*level->json)["children"])
    if (group.value("name", "") == "Crates") {
      const auto& s = group["children"][0]["transform"]["scale"];
      scale = engine::Vec3(s[0].get<float>(), s[1].get<float>(), s[2].get<float>());
    }
  ASSERT_GT(scale.y, 0);
  // Half its height up, the crate stands on the ground.
  crate->transform().SetPosition(engine::Vec3(0, scale.y / 2, 5));
  crate->transform().SetLocalScale(scale);
  crate->Add<engine::RigidBody>();
  crate->Add<engine::BoxCollider>();
  crate->Add<Box>();
  stage.TickUntil([&] { return enemy->state == EnemyState::Aim; }, 180);
  stage.Tick(5);
  // The wait for Aim above is not asserted; if the enemy never got there, this check stops the
  // test.
  ASSERT_TRUE(LineShown(enemy));
  // The line has to stop at the crate's near face, half a unit before its centre at z = 5, and not
  // run on to the hero.
  EXPECT_NEAR(enemy->ray->rayLine->GetPosition(1).z, 4.5f, 0.05f)
      << "the aim line ends at the crate";
  stage.TickUntil([&] { return !crate->activeSelf(); }, 120);
  EXPECT_FALSE(crate->activeSelf());
}

}  // namespace
}  // namespace game
