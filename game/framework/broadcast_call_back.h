#pragma once
// BroadcastCallBack: a bus handler, the engine's Delegate over the argument array (the UI's
// listeners are the same type). Two handlers are equal when they call the same method on the
// same object, however many handler values were made for it; a handler on a component that the
// engine has removed is never called again, and the bus drops it:
//   Send::RegisterMsg(SendType::Restart, BroadcastCallBack::Of<&PlayerCtrl::OnRestart>(this));
//   Send::UnregisterMsg(SendType::Restart, BroadcastCallBack::Of<&PlayerCtrl::OnRestart>(this));

#include "engine/core/delegate.h"
#include "game/framework/args.h"

namespace game {

using BroadcastCallBack = engine::Delegate<Args&>;

}  // namespace game
