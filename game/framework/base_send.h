#pragma once
// BaseSend: a synchronous publish–subscribe bus keyed by T. A send calls the type's handlers as
// the list stood when the send began, in registration order, without copying it: handlers added
// during the send wait for the next one, and handlers removed during it are still called by it.
// Handlers whose component is gone are skipped and dropped. A fault in a handler ends the send
// there and passes to the sender.

#include <map>

#include "engine/core/delegate_list.h"
#include "game/framework/broadcast_call_back.h"
#include "game/framework/singleton.h"

namespace game {

template <typename T, typename K>
class BaseSend : public Singleton<K> {
 public:
  // A list, once made for a type, stays for the life of the bus.
  std::map<T, engine::DelegateList<Args&>> broadcastTable;

  void BaseRegisterMsg(T type, const BroadcastCallBack& callback) {
    broadcastTable[type].AddUnique(callback);
  }

  void BaseUnregisterMsg(T type, const BroadcastCallBack& callback) {
    auto it = broadcastTable.find(type);
    if (it != broadcastTable.end()) it->second.Remove(callback);
  }

  void BaseSendMsg(T type, Args& objs) {
    auto it = broadcastTable.find(type);
    if (it != broadcastTable.end()) it->second.Invoke(objs);
  }
};

}  // namespace game
