#pragma once
// GameOverWindow: the end-of-level panel. It opens over the in-game screen when a level ends
// and shows what the level earned (LevelRewardMgr's last result): VICTORY or DEFEAT, the score,
// the best score, the gold and the experience. It has no controls of its own and catches no
// touches: the in-game screen's RESTART and END stay the way on, and the restart closes it.

#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/logic/level_reward_mgr.h"
#include "game/ui/base_window_wrapper.h"

namespace game {

class GameOverWindow : public BaseWindowWrapper<GameOverWindow> {
 public:
  engine::Ref<engine::Text> txtTitle;
  engine::Ref<engine::Text> txtScore;
  engine::Ref<engine::Text> txtBest;
  engine::Ref<engine::Text> txtGold;
  engine::Ref<engine::Text> txtExp;

  void InitCtrl() override;
  void OnPreOpen() override;
  void Show(const LevelResult& result);
};

}  // namespace game
