#pragma once
// EnemyMgr: the enemy group of a level. Its direct children are the enemies; it counts their
// deaths, shows the win effect at the last one and announces the level's end half a second
// later. It also keeps the roster of its enemies for the camera's view test.

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/framework/broadcast_call_back.h"
#include "game/framework/singleton_component.h"

namespace game {

class Enemy;

class EnemyMgr : public SingletonComponent<EnemyMgr> {
 public:
  static constexpr float kLevelCompleteDelay = 0.5f;

  int enemyCount = 0;  // kills needed to win: every direct child counts
  int killCount = 0;
  engine::Ref<engine::SceneObject> psWin;  // set in the scene
  std::vector<engine::Ref<Enemy>> enemies;

  static void Describe(engine::Fields<EnemyMgr>& f);

  // Replaces the singleton base's creation: no duplicate check.
  void OnCreate() override;
  void OnUpdate() override;

  void SetDead();
  void Reset();
  void OnRestart(Args& _objs);
  // True unless some enemy of the roster sees its target from outside the camera's view.
  bool IsInView() const;

 private:
  // Counts the level's beginnings (creation, each reset): a level-complete announcement
  // scheduled in one is dropped once another has begun.
  int levelRun_ = 0;
};

}  // namespace game
