#pragma once
// Plain singletons: created on first use, kept to the end of the process.

namespace game {

class ISingleton {
 public:
  virtual ~ISingleton() = default;
};

template <typename T>
class Singleton : public ISingleton {
 public:
  static T& Instance() {
    if (!_instance) _instance = new T();  // never released: managers live as long as the process
    return *_instance;
  }

 private:
  static inline T* _instance = nullptr;
};

}  // namespace game
