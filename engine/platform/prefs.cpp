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

PrefsBatch& PrefsBatch::Set(std::string_view key, Value value) {
  for (Write& w : writes_)
    if (w.key == key) {
      w.value = std::move(value);
      return *this;
    }
  writes_.push_back({std::string(key), std::move(value)});
  return *this;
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
