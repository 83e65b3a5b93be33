#pragma once
// DelegateList: delegates called in the order they were added. A call runs over the list as it
// stood when the call began, without copying it:
// - a delegate added during a call is not called by it (it sits past the call's end);
// - a delegate removed during a call is still called by that call, but not by a call that begins
//   after the removal (removals during a call only mark the entry, stamped with a generation;
//   the entries leave the list when the outermost call ends);
// - a delegate whose object is gone is skipped and dropped.
// Calls may nest (a delegate that triggers another call of the same list). A fault in a delegate
// ends the call there and passes to the caller. Nothing allocates during a call.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/delegate.h"

namespace engine {

template <typename... A>
class DelegateList {
 public:
  using Item = Delegate<A...>;

  // Appends the delegate, also when an equal one is listed (it is then called twice).
  void Add(const Item& d) {
    DropDead();
    entries_.push_back({d, kListed});
  }
  // Appends the delegate unless an equal one is listed; false when it was.
  bool AddUnique(const Item& d) {
    DropDead();
    if (Contains(d)) return false;
    entries_.push_back({d, kListed});
    return true;
  }
  // Removes every listed delegate equal to d.
  void Remove(const Item& d) {
    for (size_t i = entries_.size(); i-- > 0;)
      if (Listed(entries_[i]) && entries_[i].delegate == d) Unlist(i);
  }
  void RemoveAll() {
    for (size_t i = entries_.size(); i-- > 0;)
      if (Listed(entries_[i])) Unlist(i);
  }

  bool Contains(const Item& d) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return Listed(e) && e.delegate == d; });
  }
  // Listed delegates whose objects are still there.
  size_t size() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), Listed));
  }
  bool empty() const { return size() == 0; }

  void Invoke(A... args) {
    const uint64_t at = generation_;
    const size_t count = entries_.size();  // entries added during the call lie past this
    CallScope scope(*this);
    for (size_t i = 0; i < count; ++i) {
      Entry& e = entries_[i];
      if (e.removedAt <= at) continue;
      if (!e.delegate.alive()) {
        e.removedAt = kGone;
        pendingErase_ = true;
        continue;
      }
      // Read before the call: the entries may move if the delegate adds to the list.
      const typename Item::Invoker invoker = e.delegate.invoker_;
      void* target = e.delegate.target_;
      invoker(target, args...);
    }
  }

 private:
  static constexpr uint64_t kListed = std::numeric_limits<uint64_t>::max();
  static constexpr uint64_t kGone = 0;

  struct Entry {
    Item delegate;
    uint64_t removedAt;  // kListed while listed; else the generation of its removal
  };

  // Keeps the nesting depth; the outermost call sweeps out the removed entries, also when a
  // delegate's fault ends it.
  class CallScope {
   public:
    explicit CallScope(DelegateList& list) : list_(list) { ++list_.depth_; }
    ~CallScope() {
      if (--list_.depth_ == 0 && list_.pendingErase_) list_.Sweep();
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

   private:
    DelegateList& list_;
  };

  static bool Listed(const Entry& e) { return e.removedAt == kListed && e.delegate.alive(); }

  void Unlist(size_t i) {
    if (depth_ == 0) {
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
    entries_[i].removedAt = ++generation_;
    pendingErase_ = true;
  }
  void DropDead() {
    if (depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.delegate.alive(); });
  }
  void Sweep() {
    std::erase_if(entries_,
                  [](const Entry& e) { return e.removedAt != kListed || !e.delegate.alive(); });
    pendingErase_ = false;
  }

  std::vector<Entry> entries_;
  uint64_t generation_ = 0;
  int depth_ = 0;
  bool pendingErase_ = false;
};

}  // namespace engine
