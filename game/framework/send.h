#pragma once
// Send: the program's one bus, keyed by SendType. With tracing on, every send is logged as one
// line: the frame, the message's name and its arguments.

#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "game/framework/base_send.h"
#include "game/framework/send_type.h"

namespace game {

class Send : public BaseSend<SendType, Send> {
 public:
  static void SendMsg(SendType type, Args& objs);
  static void SendMsg(SendType type, Args&& objs = {}) { SendMsg(type, objs); }
  static void RegisterMsg(SendType type, const BroadcastCallBack& callback);
  static void UnregisterMsg(SendType type, const BroadcastCallBack& callback);

  // Tracing (--trace-bus).
  bool trace = false;
  // While set, called with each message's trace line, traced or not (the inspector's bus panel).
  std::function<void(const std::string& line)> watch;
  // How arguments of a type read in the trace; numbers, bools, texts and every enum with a name
  // table are known.
  template <typename A>
  void DescribeArgs(std::function<std::string(const A&)> describe) {
    describers_[std::type_index(typeid(A))] = [describe](const std::any& a) {
      return describe(std::any_cast<const A&>(a));
    };
  }
  std::string DescribeArg(const Arg& arg) const;

 private:
  void Trace(SendType type, const Args& objs) const;
  std::unordered_map<std::type_index, std::function<std::string(const std::any&)>> describers_;
};

}  // namespace game
