#pragma once
// DelegateIndex: a long DelegateList's entries by identity (the target and the function a
// delegate calls), so that adding a delegate once and removing one cost the same however long
// the list is. For each identity it keeps how many listed entries have it and where the last one
// added stands. An open-addressed table: identities are never taken out one by one, only all at
// once by Clear (the list rebuilds the index when it sweeps), so that a table grown to the list's
// size does not allocate again.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class DelegateIndex {
 public:
  struct Slot {
    uintptr_t target = 0;
    uintptr_t function = 0;
    uint32_t count = 0;  // listed entries with this identity
    uint32_t last = 0;   // the position of the last one added
    bool used = false;
  };

  // The identity's slot, or nullptr when it was never added since the last Clear.
  const Slot* Find(uintptr_t target, uintptr_t function) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = Home(target, function);; i = (i + 1) & mask()) {
      const Slot& s = slots_[i];
      if (!s.used) return nullptr;
      if (s.target == target && s.function == function) return &s;
    }
  }
  Slot* Find(uintptr_t target, uintptr_t function) {
    return const_cast<Slot*>(std::as_const(*this).Find(target, function));
  }
  // The identity's slot, made (count 0) when missing.
  Slot& At(uintptr_t target, uintptr_t function) {
    if (Slot* s = Find(target, function)) return *s;
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    for (size_t i = Home(target, function);; i = (i + 1) & mask()) {
      Slot& s = slots_[i];
      if (s.used) continue;
      s = Slot{target, function, 0, 0, true};
      ++used_;
      return s;
    }
  }
  // Forgets every identity; the table keeps its size.
  void Clear() {
    if (used_ == 0) return;
    for (Slot& s : slots_) s = Slot{};
    used_ = 0;
  }

 private:
  size_t mask() const { return slots_.size() - 1; }
  size_t Home(uintptr_t target, uintptr_t function) const {
    uint64_t h = (target ^ (function * 0x9e3779b97f4a7c15ULL)) * 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 31;
    return static_cast<size_t>(h) & mask();
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    used_ = 0;
    for (const Slot& s : old)
      if (s.used) At(s.target, s.function) = s;
  }

  std::vector<Slot> slots_;
  size_t used_ = 0;
};

}  // namespace engine
