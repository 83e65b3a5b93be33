#pragma once
// BroadcastCallBack: a bus handler. Two handlers are equal when they call the same method on the
// same object, however many handler values were made for it:
//   Send::RegisterMsg(SendType::Restart, BroadcastCallBack::Of<&PlayerCtrl::OnRestart>(this));
//   Send::UnregisterMsg(SendType::Restart, BroadcastCallBack::Of<&PlayerCtrl::OnRestart>(this));

#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace game {

using Args = std::vector<std::any>;

class BroadcastCallBack {
 public:
  using Invoker = void (*)(void* target, Args& args);

  // A member function handler: (object, method) is its identity.
  template <auto Method, typename C>
  static BroadcastCallBack Of(C* target) {
    return BroadcastCallBack(target, &InvokeMember<Method, C>);
  }
  // A free function handler: the function is its identity.
  template <void (*Function)(Args&)>
  static BroadcastCallBack Of() {
    return BroadcastCallBack(nullptr, &InvokeFree<Function>);
  }
  // A closure handler: equal only to copies of itself (tests, one-off listeners).
  static BroadcastCallBack FromFunction(std::function<void(Args&)> f);

  void operator()(Args& args) const { invoker_(target_, args); }
  bool operator==(const BroadcastCallBack& o) const {
    return target_ == o.target_ && invoker_ == o.invoker_;
  }
  const void* target() const { return target_; }

 private:
  BroadcastCallBack(void* target, Invoker invoker) : target_(target), invoker_(invoker) {}

  template <auto Method, typename C>
  static void InvokeMember(void* target, Args& args) {
    (static_cast<C*>(target)->*Method)(args);
  }
  template <void (*Function)(Args&)>
  static void InvokeFree(void*, Args& args) {
    Function(args);
  }
  static void InvokeClosure(void* target, Args& args);

  void* target_;
  Invoker invoker_;
  std::shared_ptr<std::function<void(Args&)>> closure_;
};

}  // namespace game
