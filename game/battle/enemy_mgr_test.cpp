// The enemy group: kill counting, the win and its delayed announcement, the R key, the roster's
// view test.

#include "engine/platform/input_event.h"
#include "engine/platform/input_state.h"
#include "game/battle/enemy_arena.h"

namespace game {
namespace {

class EnemyMgrTest : public EnemyArena {
 protected:
  EnemyMgrTest() {
    group = stage.world().CreateObject("Enemies");
    win = stage.world().CreateObject("psWin");
    win->SetActive(false);
    // The manager comes onto the group once its enemies stand there, as a template builds it.
    for (int i = 0; i < 3; ++i) enemies.push_back(Spawn(-4.0f + 4 * i, 0, group));
    auto mgr = std::make_unique<EnemyMgr>();
    mgr->psWin = win;
    manager = static_cast<EnemyMgr*>(group->Attach(std::move(mgr)));
  }

  engine::SceneObject* group = nullptr;
  engine::SceneObject* win = nullptr;
  std::vector<Enemy*> enemies;
  EnemyMgr* manager = nullptr;
};

TEST_F(EnemyMgrTest, TheLastKillShowsTheWinAndAnnouncesItHalfASecondLater) {
  ASSERT_EQ(manager, EnemyMgr::Instance());
  EXPECT_EQ(manager->enemyCount, 3);
  EXPECT_EQ(manager->enemies.size(), 3u);
  int* complete = Count(SendType::LevelComplete);
  enemies[0]->SetDead();
  enemies[1]->SetDead();
  stage.Tick(60);
  EXPECT_FALSE(win->activeSelf());
  EXPECT_EQ(*complete, 0);
  enemies[2]->SetDead();
  float kill = Now();
  EXPECT_TRUE(win->activeSelf());
  ASSERT_TRUE(stage.TickUntil([&] { return *complete == 1; }, 60));
  EXPECT_NEAR(Now() - kill, 0.5f, 1.5f * kDt);
  stage.Tick(60);
  EXPECT_EQ(*complete, 1);

  // A restart in between begins a level that is not won: its announcement is dropped.
  Restart();
  for (Enemy* e : enemies) e->SetDead();
  stage.Tick(10);
  Restart();
  EXPECT_FALSE(win->activeSelf());
  EXPECT_EQ(manager->killCount, 0);
  stage.Tick(60);
  EXPECT_EQ(*complete, 1);
}

TEST_F(EnemyMgrTest, TheRKeyResetsTheCountAndTheWinOnly) {
  for (Enemy* e : enemies) e->SetDead();
  ASSERT_TRUE(win->activeSelf());
  engine::InputState::Of(stage.world())
      .Push(engine::InputEvent::KeyEvent(engine::InputEventType::KeyDown, engine::Key::R));
  stage.Tick();
  EXPECT_FALSE(win->activeSelf());
  EXPECT_EQ(manager->killCount, 0);
  for (Enemy* e : enemies) EXPECT_EQ(e->state, EnemyState::Dead) << "no actor is reset";
}

TEST_F(EnemyMgrTest, TheRosterIsInViewUnlessAnEngagedEnemyIsOutside) {
  stage.Tick();
  EXPECT_TRUE(manager->IsInView());
  enemies[1]->transform().SetPosition(engine::Vec3(60, 0, 0));
  stage.Tick();
  EXPECT_FALSE(enemies[1]->isSeePlayer) << "too far from its target";
  EXPECT_TRUE(manager->IsInView());
  enemies[1]->isSeePlayer = true;
  EXPECT_FALSE(manager->IsInView());
}

// The level's own group: four enemies under the manager, the win effect beside it, hidden.
TEST(EnemyGroupTemplate, CountsItsEnemiesButNotItsWinEffect) {
  engine::Stage stage{engine::Stage::Options{.setup = RegisterForEnemyArena}};
  engine::World& w = stage.world();
  w.CreateObject("Player");
  const engine::Asset* t =
      engine::Resources::Of(w).Load("Prefab/EnemyMgr", engine::AssetKind::Template);
  ASSERT_NE(t, nullptr);
  engine::SceneObject* group = engine::Instantiate(w, *t);
  EnemyMgr* mgr = EnemyMgr::Instance();
  ASSERT_EQ(&mgr->object(), group->Find("EnemyMgr"));
  EXPECT_EQ(mgr->enemyCount, 4);
  EXPECT_EQ(mgr->enemies.size(), 4u);
  ASSERT_TRUE(mgr->psWin);
  EXPECT_FALSE(mgr->psWin->activeSelf());
  for (auto& e : mgr->enemies) EXPECT_EQ(e->target, w.FindObject("Player"));
  EXPECT_EQ(stage.log().Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace game
