#pragma once
// OrderedSubset: the members of a larger list that a step has to look at (the bodies that take
// part, say, out of every body), kept in the order `Less` gives them, so that the step visits
// them as a walk over the whole list would. Joining and leaving cost a mark each; the marks are
// applied in one pass, and one merge, the next time the subset is read. Nothing allocates once
// the subset has held as many members as it ever will.
//
// Each member carries its own mark, `T::*mark`: out, in, or joining.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

template <typename T, typename Less>
class OrderedSubset {
 public:
  enum Mark : uint8_t { kOut = 0, kIn = 1, kJoining = 2 };

  explicit OrderedSubset(uint8_t T::*mark) : mark_(mark) {}

  bool Has(const T& x) const { return x.*mark_ != kOut; }

  void Insert(T* x) {
    if (x->*mark_ != kOut) return;
    x->*mark_ = kJoining;
    joining_.push_back(x);
  }

  void Erase(T* x) {
    if (x->*mark_ == kOut) return;
    x->*mark_ = kOut;
    erased_ = true;  // left in place until the next read
  }

  // Takes every member out.
  void Clear() {
    for (T* x : items_) x->*mark_ = kOut;
    for (T* x : joining_) x->*mark_ = kOut;
    items_.clear();
    joining_.clear();
    erased_ = false;
  }

  // Applies the marks; the members in order.
  const std::vector<T*>& Members() {
    if (erased_) {
      erased_ = false;
      std::erase_if(items_, [this](const T* x) { return x->*mark_ != kIn; });
    }
    if (joining_.empty()) return items_;
    std::erase_if(joining_, [this](const T* x) { return x->*mark_ != kJoining; });
    std::sort(joining_.begin(), joining_.end(), Less{});
    joining_.erase(std::unique(joining_.begin(), joining_.end()), joining_.end());
    for (T* x : joining_) x->*mark_ = kIn;
    // Merged from the back, in place: std::inplace_merge would take a heap buffer.
    size_t old = items_.size();
    items_.resize(old + joining_.size());
    size_t i = old, j = joining_.size(), out = items_.size();
    while (j > 0) {
      if (i > 0 && Less{}(joining_[j - 1], items_[i - 1]))
        items_[--out] = items_[--i];
      else
        items_[--out] = joining_[--j];
    }
    joining_.clear();
    return items_;
  }

 private:
  uint8_t T::*mark_;
  std::vector<T*> items_;
  std::vector<T*> joining_;
  bool erased_ = false;
};

}  // namespace engine
