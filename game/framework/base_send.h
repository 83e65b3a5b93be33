#pragma once
// BaseSend: a synchronous publish–subscribe bus keyed by T. A send calls a copy of the type's
// handler list, in registration order: handlers added during the send wait for the next one, and
// handlers removed during it are still called by it. A fault in a handler ends the send there and
// passes to the sender.

#include <map>
#include <vector>

#include "game/framework/broadcast_call_back.h"
#include "game/framework/singleton.h"

namespace game {

template <typename T, typename K>
class BaseSend : public Singleton<K> {
 public:
  std::map<T, std::vector<BroadcastCallBack>> broadcastTable;

  void BaseRegisterMsg(T type, const BroadcastCallBack& callback) {
    auto& list = broadcastTable[type];
    for (auto& h : list)
      if (h == callback) return;
    list.push_back(callback);
  }

  void BaseUnregisterMsg(T type, const BroadcastCallBack& callback) {
    auto it = broadcastTable.find(type);
    if (it == broadcastTable.end()) return;
    auto& list = it->second;
    for (auto h = list.begin(); h != list.end(); ++h)
      if (*h == callback) {
        list.erase(h);
        return;
      }
  }

  void BaseSendMsg(T type, Args& objs) {
    auto it = broadcastTable.find(type);
    if (it == broadcastTable.end()) return;
    std::vector<BroadcastCallBack> handlers = it->second;
    for (auto& h : handlers) h(objs);
  }
};

}  // namespace game
