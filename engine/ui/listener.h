#pragma once
// Listener: a UI callback whose identity is the (object, method) it calls, so that a listener
// built afresh for removal equals the one that was added:
//   button->AddClickListener(Listener<>::Of<&MainWindow::Restart>(this));
//   button->RemoveClickListener(Listener<>::Of<&MainWindow::Restart>(this));
// ListenerList keeps listeners in the order they were added and calls a copy of the list (in a
// kept buffer), so a listener added or removed during a call takes effect from the next call.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <typename... A>
class Listener {
 public:
  template <auto Method, typename C>
  static Listener Of(C* target) {
    return Listener(target, &InvokeMember<Method, C>, nullptr);
  }
  // A closure: equal only to copies of itself.
  static Listener FromFunction(std::function<void(A...)> f) {
    auto closure = std::make_shared<std::function<void(A...)>>(std::move(f));
    return Listener(closure.get(), &InvokeClosure, closure);
  }

  void operator()(A... args) const { invoker_(target_, args...); }
  bool operator==(const Listener& o) const {
    return target_ == o.target_ && invoker_ == o.invoker_;
  }

 private:
  using Invoker = void (*)(void*, A...);
  Listener(void* target, Invoker invoker, std::shared_ptr<std::function<void(A...)>> closure)
      : target_(target), invoker_(invoker), closure_(std::move(closure)) {}

  template <auto Method, typename C>
  static void InvokeMember(void* target, A... args) {
    (static_cast<C*>(target)->*Method)(args...);
  }
  static void InvokeClosure(void* target, A... args) {
    (*static_cast<std::function<void(A...)>*>(target))(args...);
  }

  void* target_;
  Invoker invoker_;
  std::shared_ptr<std::function<void(A...)>> closure_;
};

template <typename... A>
class ListenerList {
 public:
  void Add(const Listener<A...>& l) { list_.push_back(l); }
  // Removes every listener equal to l.
  void Remove(const Listener<A...>& l) { std::erase(list_, l); }
  void RemoveAll() { list_.clear(); }
  bool Contains(const Listener<A...>& l) const {
    return std::find(list_.begin(), list_.end(), l) != list_.end();
  }
  size_t size() const { return list_.size(); }
  bool empty() const { return list_.empty(); }

  void Invoke(A... args) const {
    // The copy goes into a buffer kept for this depth of nested calls, so that a call
    // allocates nothing once the buffers have grown.
    static thread_local std::vector<std::unique_ptr<std::vector<Listener<A...>>>> buffers;
    static thread_local size_t depth = 0;
    if (depth == buffers.size()) buffers.push_back(std::make_unique<std::vector<Listener<A...>>>());
    std::vector<Listener<A...>>& copy = *buffers[depth++];
    struct CallEnd {
      std::vector<Listener<A...>>& copy;
      ~CallEnd() {
        copy.clear();  // lets go of closures; the room stays
        --depth;
      }
    } end{copy};
    copy.assign(list_.begin(), list_.end());
    for (auto& l : copy) l(args...);
  }

 private:
  std::vector<Listener<A...>> list_;
};

}  // namespace engine
