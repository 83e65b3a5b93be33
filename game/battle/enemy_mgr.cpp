#include "game/battle/enemy_mgr.h"

#include "engine/platform/input_state.h"
#include "game/battle/battle_mgr.h"
#include "game/battle/enemy.h"
#include "game/framework/send.h"
#include "game/framework/tool_mgr.h"

namespace game {

void EnemyMgr::Describe(engine::Fields<EnemyMgr>& f) { f.Add("psWin", &EnemyMgr::psWin); }

void EnemyMgr::OnCreate() {
  enemyCount = static_cast<int>(object().childCount());
  for (const auto& child : object().children())
    if (Enemy* enemy = child->Get<Enemy>()) enemies.emplace_back(enemy);
  Send::RegisterMsg(SendType::Restart, BroadcastCallBack::Of<&EnemyMgr::OnRestart>(this));
}

// R resets the count and the win effect only, for trying the ending again; no actor moves.
void EnemyMgr::OnUpdate() {
  if (engine::InputState::Of(world()).GetKeyDown(engine::Key::R)) Reset();
}

void EnemyMgr::SetDead() {
  ++killCount;
  BattleMgr::Instance().onEnemyDown.Invoke(killCount >= enemyCount);
  if (killCount < enemyCount) return;
  if (psWin) psWin->SetActive(true);
  // A restart within the delay begins a new level, which this win is not for.
  engine::Ref<EnemyMgr> self(this);
  ToolMgr::DelayCallBack(
      [self, run = levelRun_] {
        if (self && self->levelRun_ == run) Send::SendMsg(SendType::LevelComplete);
      },
      kLevelCompleteDelay);
}

void EnemyMgr::Reset() {
  if (psWin) psWin->SetActive(false);
  killCount = 0;
  ++levelRun_;
}

void EnemyMgr::OnRestart(Args&) { Reset(); }

bool EnemyMgr::IsInView() const {
  bool inView = true;
  // Every enemy is asked, also after one has answered no.
  for (const auto& enemy : enemies)
    if (enemy && !enemy->IsInView()) inView = false;
  return inView;
}

}  // namespace game
