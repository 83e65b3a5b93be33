#pragma once
// LoadingWindow: the screen shown while tables or a scene load: the game's name and a bar
// ("imgProgressBg/imgProgress", an image filled from the left) that follows the progress it
// receives.

#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "game/framework/broadcast_call_back.h"
#include "game/ui/base_window_wrapper.h"

namespace game {

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
 public:
  void InitCtrl() override;
  void InitMsg() override;
  void ClearMsg() override;
  // Argument 0: the progress, a float from 0 to 1.
  void OnLoadingProgress(Args& objs);

 private:
  engine::Ref<engine::Image> progressBar_;
};

}  // namespace game
