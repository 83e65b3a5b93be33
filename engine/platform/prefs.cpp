#include "engine/platform/prefs.h"

#include <utility>

#include "engine/core/world.h"
#include "engine/core/world_system.h"
#include "engine/platform/memory_prefs.h"

namespace engine {
namespace {

// Holds the World's store. The World finds systems by type and never removes one, so the store
// sits in this slot, where tests and the start-up can swap it.
class PrefsSlot : public WorldSystem {
 public:
  std::unique_ptr<Prefs> store;
};

PrefsSlot& SlotOf(World& world) {
  if (auto* slot = world.System<PrefsSlot>()) return *slot;
  return *world.Install(std::make_unique<PrefsSlot>());
}

}  // namespace

struct PrefsBatch::Room {
  // Room from the start for the batches a level's end writes (its rewards and its tasks'
  // progress, under keys of some length), so that the first of them made in play, after a
  // first life ended otherwise, takes nothing from the heap.
  static constexpr size_t kWrites = 16;
  static constexpr size_t kKeyBytes = 64;
  Room() : writes(kWrites) {
    for (Write& w : writes) w.key.reserve(kKeyBytes);
  }
  std::vector<Write> writes;  // the first used_ are the batch's; the rest wait for reuse
};

std::vector<std::unique_ptr<PrefsBatch::Room>>& PrefsBatch::SpareRooms() {
  thread_local std::vector<std::unique_ptr<Room>> spare;
  return spare;
}

PrefsBatch::PrefsBatch() {
  auto& spare = SpareRooms();
  if (spare.empty()) {
    room_ = std::make_unique<Room>();
  } else {
    room_ = std::move(spare.back());
    spare.pop_back();
  }
}

PrefsBatch::~PrefsBatch() { SpareRooms().push_back(std::move(room_)); }

PrefsBatch::PrefsBatch(const PrefsBatch& other) : PrefsBatch() { *this = other; }

PrefsBatch& PrefsBatch::operator=(const PrefsBatch& other) {
  if (this == &other) return *this;
  used_ = 0;
  for (const Write& w : other.writes()) Slot(w.key).value = w.value;
  return *this;
}

PrefsBatch::Write& PrefsBatch::Slot(std::string_view key) {
  std::vector<Write>& writes = room_->writes;
  for (size_t i = 0; i < used_; ++i)
    if (writes[i].key == key) return writes[i];
  if (used_ == writes.size()) writes.emplace_back();
  Write& w = writes[used_++];
  w.key.assign(key);
  return w;
}

PrefsBatch& PrefsBatch::SetInt(std::string_view key, int value) {
  Slot(key).value = value;
  return *this;
}

PrefsBatch& PrefsBatch::SetFloat(std::string_view key, float value) {
  Slot(key).value = value;
  return *this;
}

PrefsBatch& PrefsBatch::SetString(std::string_view key, std::string_view value) {
  Value& v = Slot(key).value;
  // A text put where a text was keeps that text's room.
  if (auto* text = std::get_if<std::string>(&v))
    text->assign(value);
  else
    v.emplace<std::string>(value);
  return *this;
}

std::span<const PrefsBatch::Write> PrefsBatch::writes() const {
  return {room_->writes.data(), used_};
}

Prefs& Prefs::Of(World& world) {
  PrefsSlot& slot = SlotOf(world);
  if (!slot.store) slot.store = std::make_unique<MemoryPrefs>();
  return *slot.store;
}

Prefs& Prefs::Use(World& world, std::unique_ptr<Prefs> store) {
  PrefsSlot& slot = SlotOf(world);
  slot.store = std::move(store);
  return *slot.store;
}

}  // namespace engine
