#include "game/boot/launch.h"

#include "engine/core/log.h"
#include "game/battle/battle_mgr.h"
#include "game/boot/game_state_mgr.h"
#include "game/framework/co_delegator.h"
#include "game/framework/object_pool.h"
#include "game/framework/particle_mgr.h"
#include "game/framework/sound_mgr.h"
#include "game/framework/util.h"
#include "game/logic/progression_boot.h"
#include "game/logic/settings_mgr.h"
#include "game/refdata/ref_data_mgr.h"
#include "game/sdk/app_events_mgr.h"
#include "game/sdk/attribution_mgr.h"
#include "game/ui/play_progress.h"

namespace game {

void Launch::OnCreate() {
  engine::Log::Info(" Launch Awake Begin......");
  engine::Log::Info(" ZembraFrameWork Version:0.1.0");
  Util::AddMissingComponent<CoDelegator>(&object());
  Util::AddMissingComponent<SoundMgr>(&object());
  world().KeepAcrossLoads(object());
  world().time().targetFrameRate = 60;
}

void Launch::OnStart() { CoDelegator::StartTask(InitClient().Named("InitClient")); }

engine::Routine Launch::InitClient() {
  RefDataMgr::Instance().InitBasic();
  // The loading screen shows while the tables load.
  GameStateMgr::Instance().SwitchState(GameState::Loading);
  // The services read the tables, so they start only once the table task has ended.
  co_yield engine::Wait::Task(CoDelegator::StartTask(RefDataMgr::Instance().Init()));
  InitLogic();
}

void Launch::InitLogic() {
  // Services start strictly in this order; each manager is created by its accessor.
  AttributionMgr::Instance()->Init();
  AppEventsMgr::Instance()->Init();
  ObjectPool::Instance().Init();
  BattleMgr::Instance().Init();
  InitProgression();
  SettingsMgr::Instance().Init();
  // Play feeds the progression from the first level on.
  InitPlayProgress();
  // The preload needs the pool.
  ParticleMgr::Instance().PreLoadTemplates();
  // What the level's actors can use at once is made now, while it loads, not in play.
  BattleMgr::Instance().ReserveForLevel();
  // Last, once every service is ready: the loading screen closes, the in-game screen opens.
  GameStateMgr::Instance().SwitchState(GameState::Main);
}

}  // namespace game
