#pragma once
// LoadSceneMgr: loads a scene by name ("scenes/" + name), at once or as a task that reports its
// progress on the bus (SendType::LoadingProgress, values below 1), with the game in the loading
// state meanwhile, and switches to the given state when the scene is in. Objects kept across
// loads (the boot object, the UI root and its windows) stay.

#include <string>

#include "engine/tasks/routine.h"
#include "game/boot/game_state.h"
#include "game/framework/singleton.h"

namespace game {

class LoadSceneMgr : public Singleton<LoadSceneMgr> {
 public:
  void LoadScene(const std::string& sceneName, GameState nextState, bool syn);
  void LoadSceneSyn(const std::string& sceneName, GameState nextState);
  engine::Routine LoadSceneAsyn(std::string sceneName, GameState nextState);

  void Init() {}
  void Clear() {}
};

}  // namespace game
