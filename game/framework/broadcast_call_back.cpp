/*
 * Wraps a std::function as a bus handler: the heap copy is the raw target that InvokeClosure casts
 * back, and closure_ shares its ownership.
 */
#include "game/framework/broadcast_call_back.h"

namespace game {

BroadcastCallBack BroadcastCallBack::FromFunction(std::function<void(Args&)> f) {
  auto closure = std::make_shared<std::function<void(Args&)>>(std::move(f));
  BroadcastCallBack cb(closure.get(), &InvokeClosure);
  cb.closure_ = std::move(closure);
  return cb;
}

void BroadcastCallBack::InvokeClosure(void* target, Args& args) {
  (*static_cast<std::function<void(Args&)>*>(target))(args);
}

}  // namespace game
