#pragma once
// Plain singletons: created on first use, kept until the last World ends (in the game, the end
// of the process); the next use after that makes a new one, as a new process would.

#include <utility>

#include "engine/core/process_state.h"

namespace game {

class ISingleton {
 public:
  virtual ~ISingleton() = default;
};

template <typename T>
class Singleton : public ISingleton {
 public:
  static T& Instance() {
    if (!_instance) {
      _instance = new T();
      engine::ProcessState::OnReset(&_instance, [] { delete std::exchange(_instance, nullptr); });
    }
    return *_instance;
  }

 private:
  static inline T* _instance = nullptr;
};

}  // namespace game
