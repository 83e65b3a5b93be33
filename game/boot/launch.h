#pragma once
// Launch: the program's entry point, on the boot object of the first scene. On creation it puts
// the task host and the sound player on the boot object, keeps that object across scene loads
// and fixes the frame rate; on start it runs the client start-up: the loading screen, the tables,
// then every service in a fixed order, and last the in-game screen.

#include "engine/tasks/routine.h"
#include "game/framework/singleton_component.h"

namespace game {

class Launch : public SingletonComponent<Launch> {
 public:
  // Replaces the duplicate check of SingletonComponent.
  void OnCreate() override;
  void OnStart() override;

  engine::Routine InitClient();
  void InitLogic();
};

}  // namespace game
