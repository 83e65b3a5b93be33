#pragma once
// Args: the argument array of a bus message, boxed values read by position:
//   Send::SendMsg(SendType::GoldChange, {change, gold});
//   int gold = std::any_cast<int>(objs.at(1));   // a wrong type throws std::bad_any_cast
// Arg is a std::any that also knows how to name an enum it holds, so the bus trace prints every
// enum with a name table by its member's name. Args keeps up to four values in place: boxing
// numbers, enums and references allocates nothing, so a send costs no heap.

#include <any>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/enum_table.h"

namespace game {

// A value to box, as opposed to a std::any (or an Arg) that is taken as it is.
template <typename T>
concept Unboxed = !std::is_base_of_v<std::any, std::decay_t<T>>;

class Arg : public std::any {
 public:
  using Namer = std::string (*)(const std::any&);

  Arg() = default;
  Arg(const std::any& value) : std::any(value) {}
  Arg(std::any&& value) : std::any(std::move(value)) {}
  template <Unboxed T>
  Arg(T&& value) : std::any(std::forward<T>(value)), namer_(NamerFor<std::decay_t<T>>()) {}

  // The member's name of an enum with a name table; empty for anything else.
  std::string EnumText() const { return namer_ && has_value() ? namer_(*this) : std::string(); }

 private:
  template <typename T>
  static constexpr Namer NamerFor() {
    if constexpr (engine::NamedEnum<T>)
      return [](const std::any& a) {
        const T* value = std::any_cast<T>(&a);  // nothing when the box was refilled as a std::any
        return value ? engine::EnumText(*value) : std::string();
      };
    else
      return nullptr;
  }

  Namer namer_ = nullptr;
};

class Args {
 public:
  static constexpr size_t kInPlace = 4;

  // User-provided, so that "{}" does not zero the in-place storage first.
  Args() noexcept {}
  // Args{gold, change}: each value is boxed once, in place (past four, on the heap).
  // clang-format off
  template <typename First, typename... Rest>
    requires(!std::is_same_v<std::decay_t<First>, Args> || sizeof...(Rest) > 0)
  Args(First&& first, Rest&&... rest) {
    Emplace(std::forward<First>(first));
    (Emplace(std::forward<Rest>(rest)), ...);
  }
  // clang-format on
  Args(const Args& o) {
    for (const Arg& v : o) push_back(v);
  }
  Args& operator=(const Args& o) {
    if (this != &o) {
      clear();
      for (const Arg& v : o) push_back(v);
    }
    return *this;
  }
  Args(Args&& o) noexcept { TakeFrom(o); }
  Args& operator=(Args&& o) noexcept {
    if (this != &o) {
      clear();
      TakeFrom(o);
    }
    return *this;
  }
  ~Args() { clear(); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Arg* begin() { return data(); }
  Arg* end() { return data() + size_; }
  const Arg* begin() const { return data(); }
  const Arg* end() const { return data() + size_; }
  Arg& operator[](size_t i) { return data()[i]; }
  const Arg& operator[](size_t i) const { return data()[i]; }
  Arg& at(size_t i) { return data()[Checked(i)]; }
  const Arg& at(size_t i) const { return data()[Checked(i)]; }

  template <typename T>
  void Emplace(T&& value) {
    if (spill_.empty() && size_ < kInPlace) {
      new (place() + size_) Arg(std::forward<T>(value));
      ++size_;
      return;
    }
    push_back(Arg(std::forward<T>(value)));
  }
  void push_back(Arg value) {
    if (spill_.empty() && size_ < kInPlace) {
      new (place() + size_) Arg(std::move(value));
      ++size_;
      return;
    }
    if (spill_.empty()) {
      // Past four values the array moves to the heap as a whole.
      spill_.reserve(kInPlace * 2);
      for (size_t i = 0; i < size_; ++i) spill_.push_back(std::move(place()[i]));
      DestroyInPlace();
    }
    spill_.push_back(std::move(value));
    ++size_;
  }
  void clear() {
    if (spill_.empty())
      DestroyInPlace();
    else
      spill_.clear();
    size_ = 0;
  }

 private:
  // The values live in place (constructed only as they are added: an empty array costs nothing
  // to make) until a fifth one moves them all to spill_.
  Arg* place() { return std::launder(reinterpret_cast<Arg*>(storage_)); }
  const Arg* place() const { return std::launder(reinterpret_cast<const Arg*>(storage_)); }
  Arg* data() { return spill_.empty() ? place() : spill_.data(); }
  const Arg* data() const { return spill_.empty() ? place() : spill_.data(); }
  void DestroyInPlace() {
    for (size_t i = 0; i < size_; ++i) place()[i].~Arg();
  }
  void TakeFrom(Args& o) {
    if (!o.spill_.empty()) {
      spill_ = std::move(o.spill_);
      o.spill_.clear();
    } else {
      for (size_t i = 0; i < o.size_; ++i) new (place() + i) Arg(std::move(o.place()[i]));
      o.DestroyInPlace();
    }
    size_ = o.size_;
    o.size_ = 0;
  }
  size_t Checked(size_t i) const {
    if (i >= size_) throw std::out_of_range("Args: no argument " + std::to_string(i));
    return i;
  }

  alignas(Arg) unsigned char storage_[kInPlace * sizeof(Arg)];
  std::vector<Arg> spill_;
  size_t size_ = 0;
};

}  // namespace game
