#pragma once
// RefDataMgr: loads the sign-in, shop and task tables at start-up, one after another, as one
// resumable task that the boot waits for.

#include "engine/tasks/routine.h"
#include "game/refdata/base_ref_data_mgr.h"

namespace game {

class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
 public:
  void InitBasic() {}
  engine::Routine Init();
};

}  // namespace game
