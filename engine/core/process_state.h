#pragma once
// ProcessState: what the process keeps on behalf of its Worlds (a game's managers made on first
// use, tables and caches filled from a World's assets, message handlers) and how each piece is
// put back. When the last World ends, every registered reset runs, newest first, so that the
// next World finds the process as a new one would: tests that share one process see none of
// each other's state.
//
//   ProcessState::OnReset(owner, reset)   register a piece (once per owner; the latest reset wins)
//   ProcessState::Reset()                  put every piece back (the World does, as the last ends)
//   ResetWithWorlds<T>                     a T that registers itself and is put back to T{}

#include <cstddef>
#include <functional>

namespace engine {

class ProcessState {
 public:
  // Registers how to put back the state `owner` stands for, at every Reset from now on. An
  // owner registered again keeps its first place and takes the latest reset.
  static void OnReset(const void* owner, std::function<void()> reset);
  // Forgets `owner`'s reset (state that goes away before the process does).
  static void Forget(const void* owner);
  // Runs every registered reset, newest first. A reset may register further pieces; they run in
  // the same pass.
  static void Reset();
  // The pieces registered.
  static size_t registered();
};

// A process-wide value of type T (a table, a cache) that is put back to T{} whenever the last
// World ends: declare it in place of the T, and use it as one.
template <typename T>
class ResetWithWorlds : public T {
 public:
  ResetWithWorlds() {
    ProcessState::OnReset(this, [this] { static_cast<T&>(*this) = T{}; });
  }
  ~ResetWithWorlds() { ProcessState::Forget(this); }
  ResetWithWorlds(const ResetWithWorlds&) = delete;
  ResetWithWorlds& operator=(const ResetWithWorlds&) = delete;
  using T::operator=;
};

}  // namespace engine
