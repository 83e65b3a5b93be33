#pragma once
// PlayerMgr: the hero's battle hook; it has nothing to prepare yet.

#include "game/framework/singleton.h"

namespace game {

class PlayerMgr : public Singleton<PlayerMgr> {
 public:
  void Init() {}
  void Clear() {}
  void StartBattle() {}
};

}  // namespace game
