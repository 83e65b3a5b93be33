#pragma once
// DelegateList: delegates called in the order they were added. A call runs over the list as it
// stood when the call began, without copying it:
// - a delegate added during a call is not called by it (it sits past the call's end);
// - a delegate removed during a call is still called by that call, but not by a call that begins
//   after the removal (a removal only marks the entry, stamped with a generation; marked entries
//   leave the list in sweeps, never during a call);
// - a delegate whose object is gone is skipped and dropped.
// Calls may nest (a delegate that triggers another call of the same list). A fault in a delegate
// ends the call there and passes to the caller. Nothing allocates during a call.
// A sweep comes once the marked entries are as many as the others, or before an addition that
// doubles the list since the last sweep: a removal never shifts the list. A long list keeps an
// index by identity, so that adding a delegate once and removing one cost the same at any length.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/delegate_index.h"

namespace engine {

template <typename... A>
class DelegateList {
 public:
  using Item = Delegate<A...>;

  // Appends the delegate, also when an equal one is listed (it is then called twice).
  void Add(const Item& d) { Push(d); }
  // Appends the delegate unless an equal one is listed; false when it was.
  bool AddUnique(const Item& d) {
    if (Contains(d)) return false;
    Push(d);
    return true;
  }
  // Removes every listed delegate equal to d.
  void Remove(const Item& d) {
    if (indexed_) {
      DelegateIndex::Slot* slot = index_.Find(TargetKey(d), FunctionKey(d));
      if (!slot || slot->count == 0) return;
      if (slot->count == 1 && IsListedAs(slot->last, d)) {
        Unlist(slot->last);
        SweepIfSparse();
        return;
      }
    }
    for (size_t i = entries_.size(); i-- > 0;)
      if (IsListedAs(i, d)) Unlist(i);
    SweepIfSparse();
  }
  void RemoveAll() {
    for (size_t i = entries_.size(); i-- > 0;)
      if (entries_[i].removedAt == kListed) Unlist(i);
    SweepIfSparse();
  }

  bool Contains(const Item& d) const {
    if (indexed_) {
      const DelegateIndex::Slot* slot = index_.Find(TargetKey(d), FunctionKey(d));
      if (!slot || slot->count == 0) return false;
      if (slot->count == 1 && IsListedAs(slot->last, d))
        return entries_[slot->last].delegate.alive();
    }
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
        if (e.removedAt == kListed) Unlisted(e);
        e.removedAt = kGone;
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
  // Shorter lists are searched from end to end; longer ones keep the index.
  static constexpr size_t kIndexFrom = 16;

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
      if (--list_.depth_ == 0) list_.SweepIfSparse();
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

   private:
    DelegateList& list_;
  };

  static bool Listed(const Entry& e) { return e.removedAt == kListed && e.delegate.alive(); }
  // Entry i is listed (alive or not) and calls what d calls.
  bool IsListedAs(size_t i, const Item& d) const {
    return i < entries_.size() && entries_[i].removedAt == kListed && entries_[i].delegate == d;
  }
  static uintptr_t TargetKey(const Item& d) { return reinterpret_cast<uintptr_t>(d.target_); }
  static uintptr_t FunctionKey(const Item& d) { return reinterpret_cast<uintptr_t>(d.invoker_); }

  void Push(const Item& d) {
    // A list that doubled since its last sweep drops its dead entries first.
    if (depth_ == 0 && entries_.size() >= sweepAt_) Sweep();
    entries_.push_back({d, kListed});
    if (!indexed_ && entries_.size() >= kIndexFrom) {
      indexed_ = true;
      Reindex();
    } else if (indexed_) {
      Indexed(entries_.size() - 1);
    }
  }
  void Indexed(size_t i) {
    DelegateIndex::Slot& slot =
        index_.At(TargetKey(entries_[i].delegate), FunctionKey(entries_[i].delegate));
    ++slot.count;
    slot.last = static_cast<uint32_t>(i);
  }
  // An entry leaves the listed ones (its delegate removed or found dead).
  void Unlisted(const Entry& e) {
    ++unlisted_;
    if (!indexed_) return;
    if (DelegateIndex::Slot* slot = index_.Find(TargetKey(e.delegate), FunctionKey(e.delegate)))
      --slot->count;
  }
  void Unlist(size_t i) {
    Unlisted(entries_[i]);
    entries_[i].removedAt = ++generation_;
  }
  void SweepIfSparse() {
    if (depth_ == 0 && unlisted_ > 0 && unlisted_ * 2 >= entries_.size()) Sweep();
  }
  void Sweep() {
    std::erase_if(entries_,
                  [](const Entry& e) { return e.removedAt != kListed || !e.delegate.alive(); });
    unlisted_ = 0;
    sweepAt_ = std::max(kIndexFrom, 2 * entries_.size());
    if (indexed_) Reindex();
  }
  void Reindex() {
    index_.Clear();
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].removedAt == kListed) Indexed(i);
  }

  std::vector<Entry> entries_;
  DelegateIndex index_;
  bool indexed_ = false;
  size_t unlisted_ = 0;  // entries marked removed or gone, still in entries_
  size_t sweepAt_ = kIndexFrom;
  uint64_t generation_ = 0;
  int depth_ = 0;
};

}  // namespace engine
