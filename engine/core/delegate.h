#pragma once
// Delegate: a callback whose identity is the (object, method) it calls, so that a delegate built
// afresh for a removal equals the one that was added:
//   list.Add(Delegate<>::Of<&MainWindow::Restart>(this));
//   list.Remove(Delegate<>::Of<&MainWindow::Restart>(this));
// A delegate to a method of an engine object (a component, a scene object) carries the object's
// lifetime token, as a Ref does: once the engine has removed the object, alive() reads false and
// DelegateList skips and drops it, so a component that never removes its handlers is never
// called after its end. The UI's listeners and the game's bus handlers are both delegates.

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/ref.h"

namespace engine {

template <typename... A>
class Delegate {
 public:
  using Invoker = void (*)(void* target, A... args);

  // A method of an object: (object, method) is the identity.
  template <auto Method, typename C>
  static Delegate Of(C* target) {
    Delegate d(const_cast<std::remove_const_t<C>*>(target), &InvokeMember<Method, C>);
    if constexpr (std::is_base_of_v<Tracked, C>) d.Track(target);
    return d;
  }
  // A free function: the function is the identity.
  template <void (*Function)(A...)>
  static Delegate Of() {
    return Delegate(nullptr, &InvokeFree<Function>);
  }
  // A closure: equal only to copies of itself (tests, one-off listeners).
  static Delegate FromFunction(std::function<void(A...)> f) {
    auto closure = std::make_shared<std::function<void(A...)>>(std::move(f));
    Delegate d(closure.get(), &InvokeClosure);
    d.closure_ = std::move(closure);
    return d;
  }
  // A closure that lives as long as `owner` (the component whose state it touches).
  static Delegate FromFunction(const Tracked* owner, std::function<void(A...)> f) {
    Delegate d = FromFunction(std::move(f));
    d.Track(owner);
    return d;
  }

  void operator()(A... args) const { invoker_(target_, args...); }
  bool operator==(const Delegate& o) const {
    return target_ == o.target_ && invoker_ == o.invoker_;
  }
  // False once the engine object it calls into is gone.
  bool alive() const { return !tracked_ || !life_.expired(); }
  const void* target() const { return target_; }

 private:
  template <typename...>
  friend class DelegateList;

  Delegate(void* target, Invoker invoker) : target_(target), invoker_(invoker) {}

  void Track(const Tracked* owner) {
    if (!owner) return;
    tracked_ = true;
    life_ = owner->lifeToken();
  }

  template <auto Method, typename C>
  static void InvokeMember(void* target, A... args) {
    (static_cast<C*>(target)->*Method)(args...);
  }
  template <void (*Function)(A...)>
  static void InvokeFree(void*, A... args) {
    Function(args...);
  }
  static void InvokeClosure(void* target, A... args) {
    (*static_cast<std::function<void(A...)>*>(target))(args...);
  }

  void* target_;
  Invoker invoker_;
  bool tracked_ = false;
  std::weak_ptr<const void> life_;
  std::shared_ptr<std::function<void(A...)>> closure_;
};

}  // namespace engine
