#include "game/boot/load_scene_mgr.h"

#include "engine/assets/object_builder.h"
#include "engine/core/world.h"
#include "game/boot/game_state_mgr.h"
#include "game/framework/co_delegator.h"
#include "game/framework/send.h"

namespace game {
namespace {

void LoadNow(const std::string& sceneName) {
  engine::LoadScene(engine::World::Get(), "scenes/" + sceneName);
}

}  // namespace

void LoadSceneMgr::LoadScene(const std::string& sceneName, GameState nextState, bool syn) {
  GameStateMgr::Instance().SwitchState(GameState::Loading);
  if (syn)
    LoadSceneSyn(sceneName, nextState);
  else
    CoDelegator::StartTask(LoadSceneAsyn(sceneName, nextState).Named("LoadSceneAsyn"));
}

void LoadSceneMgr::LoadSceneSyn(const std::string& sceneName, GameState nextState) {
  LoadNow(sceneName);
  GameStateMgr::Instance().SwitchState(nextState);
}

engine::Routine LoadSceneMgr::LoadSceneAsyn(std::string sceneName, GameState nextState) {
  // The engine builds a scene in one go, so the background load is that build deferred to the
  // next frame: its progress reads 0 in the frame the load starts and 1 once the scene is in.
  Send::SendMsg(SendType::LoadingProgress, Args{0.0f});
  co_yield engine::Wait::NextFrame();
  LoadNow(sceneName);
  GameStateMgr::Instance().SwitchState(nextState);
}

}  // namespace game
