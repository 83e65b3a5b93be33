#pragma once
// Args: the argument array of a bus message, boxed values read by position:
//   Send::SendMsg(SendType::GoldChange, {change, gold});
//   int gold = std::any_cast<int>(objs.at(1));   // a wrong type throws std::bad_any_cast
// Arg is a std::any that also knows how to name an enum it holds, so the bus trace prints every
// enum with a name table by its member's name. Args keeps up to four values in place: boxing
// numbers, enums and references allocates nothing, so a send costs no heap.

#include <algorithm>
#include <any>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/enum_table.h"

namespace game {

class Arg : public std::any {
 public:
  using Namer = std::string (*)(const std::any&);

  Arg() = default;
  Arg(const std::any& value) : std::any(value) {}
  Arg(std::any&& value) : std::any(std::move(value)) {}
  template <typename T>
    requires(!std::is_base_of_v<std::any, std::decay_t<T>>)
  Arg(T&& value) : std::any(std::forward<T>(value)), namer_(NamerFor<std::decay_t<T>>()) {}

  // The member's name of an enum with a name table; empty for anything else.
  std::string EnumText() const { return namer_ && has_value() ? namer_(*this) : std::string(); }

 private:
  template <typename T>
  static constexpr Namer NamerFor() {
    if constexpr (engine::NamedEnum<T>)
      return [](const std::any& a) { return engine::EnumText(std::any_cast<const T&>(a)); };
    else
      return nullptr;
  }

  Namer namer_ = nullptr;
};

class Args {
 public:
  static constexpr size_t kInPlace = 4;

  Args() = default;
  Args(std::initializer_list<Arg> values) {
    for (const Arg& v : values) push_back(v);
  }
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
  Args(Args&& o) noexcept { *this = std::move(o); }
  Args& operator=(Args&& o) noexcept {
    if (this == &o) return *this;
    clear();
    if (o.spilled()) {
      spill_ = std::move(o.spill_);
      size_ = o.size_;
    } else {
      for (size_t i = 0; i < o.size_; ++i) place_[i] = std::move(o.place_[i]);
      size_ = o.size_;
    }
    o.clear();
    return *this;
  }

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

  void push_back(Arg value) {
    if (!spilled() && size_ < kInPlace) {
      place_[size_++] = std::move(value);
      return;
    }
    if (!spilled()) {
      spill_.reserve(kInPlace * 2);
      for (size_t i = 0; i < size_; ++i) spill_.push_back(std::move(place_[i]));
      std::fill(place_.begin(), place_.end(), Arg());
    }
    spill_.push_back(std::move(value));
    ++size_;
  }
  void clear() {
    for (size_t i = 0; i < std::min(size_, kInPlace); ++i) place_[i].reset();
    spill_.clear();
    size_ = 0;
  }

 private:
  bool spilled() const { return !spill_.empty(); }
  Arg* data() { return spilled() ? spill_.data() : place_.data(); }
  const Arg* data() const { return spilled() ? spill_.data() : place_.data(); }
  size_t Checked(size_t i) const {
    if (i >= size_) throw std::out_of_range("Args: no argument " + std::to_string(i));
    return i;
  }

  std::array<Arg, kInPlace> place_{};
  std::vector<Arg> spill_;
  size_t size_ = 0;
};

}  // namespace game
