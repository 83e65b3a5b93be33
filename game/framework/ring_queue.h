#pragma once
// RingQueue: a first-in first-out list in one kept block that grows only when it is full, so that
// a queue that is taken from and filled again at the same pace allocates nothing once warm (a
// std::deque frees and allocates a block every few entries as it moves along).

#include <cstddef>
#include <utility>
#include <vector>

namespace game {

template <typename T>
class RingQueue {
 public:
  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }
  T& front() { return slots_[head_]; }
  const T& front() const { return slots_[head_]; }

  void push_back(T value) {
    if (count_ == slots_.size()) Grow();
    slots_[(head_ + count_) % slots_.size()] = std::move(value);
    ++count_;
  }

  void pop_front() {
    slots_[head_] = T{};  // lets go of what the entry held
    head_ = (head_ + 1) % slots_.size();
    --count_;
  }

 private:
  void Grow() {
    std::vector<T> next(slots_.empty() ? 4 : slots_.size() * 2);
    for (size_t i = 0; i < count_; ++i) next[i] = std::move(slots_[(head_ + i) % slots_.size()]);
    slots_ = std::move(next);
    head_ = 0;
  }

  std::vector<T> slots_;
  size_t head_ = 0;
  size_t count_ = 0;
};

}  // namespace game
