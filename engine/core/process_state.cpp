#include "engine/core/process_state.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Piece {
  const void* owner;
  std::function<void()> reset;
};

// Never destroyed: a World that ends while the program exits (one held by a static) still finds
// the list, whatever the order in which the statics go.
std::vector<Piece>& Pieces() {
  static auto* pieces = new std::vector<Piece>;
  return *pieces;
}

std::vector<Piece>::iterator Find(const void* owner) {
  return std::find_if(Pieces().begin(), Pieces().end(),
                      [owner](const Piece& p) { return p.owner == owner; });
}

}  // namespace

void ProcessState::OnReset(const void* owner, std::function<void()> reset) {
  if (auto it = Find(owner); it != Pieces().end()) {
    it->reset = std::move(reset);
    return;
  }
  Pieces().push_back({owner, std::move(reset)});
}

void ProcessState::Forget(const void* owner) {
  if (auto it = Find(owner); it != Pieces().end()) Pieces().erase(it);
}

void ProcessState::Reset() {
  // By index from the back, on a copy of each reset: a reset may register pieces (a manager's
  // teardown that asks for another), which grows the list under the walk; those come after the
  // walk's place and run once it has passed the older ones.
  size_t done = 0;
  while (done < Pieces().size()) {
    std::vector<std::function<void()>> batch;
    for (size_t i = Pieces().size(); i > done; --i) batch.push_back(Pieces()[i - 1].reset);
    done = Pieces().size();
    for (auto& reset : batch) reset();
  }
}

size_t ProcessState::registered() { return Pieces().size(); }

}  // namespace engine
