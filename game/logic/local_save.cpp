/*
 * Forwards to the preference store of the current World, which is looked up on every call, so
 * nothing is cached and a replaced store is used from the next call on. Booleans travel through
 * the integer calls.
 */
#include "game/logic/local_save.h"

#include "engine/core/world.h"
#include "engine/platform/prefs.h"

namespace game {

engine::Prefs& LocalSave::Store() { return engine::Prefs::Of(engine::World::Get()); }

bool LocalSave::DeleteAll() { return Store().DeleteAll(); }

float LocalSave::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}

bool LocalSave::SetFloat(std::string_view key, float value) { return Store().SetFloat(key, value); }

int LocalSave::GetInt(std::string_view key, int defaultValue) {
  return Store().GetInt(key, defaultValue);
}

bool LocalSave::SetInt(std::string_view key, int value) { return Store().SetInt(key, value); }

std::string LocalSave::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}

bool LocalSave::SetString(std::string_view key, std::string_view value) {
  return Store().SetString(key, value);
}

bool LocalSave::GetBool(std::string_view key, bool defaultValue) {
  // The default goes in as 1 or 0, so an absent key reads back as the default, while a stored 2
  // reads false even when the default is true.
  return GetInt(key, defaultValue ? 1 : 0) == 1;
}

bool LocalSave::SetBool(std::string_view key, bool value) { return SetInt(key, value ? 1 : 0); }

bool LocalSave::Commit(const engine::PrefsBatch& batch) { return Store().Commit(batch); }

bool LocalSave::HasKey(std::string_view key) { return Store().HasKey(key); }

std::string LocalSave::ComposedKey(std::string_view prefix, int id) {
  // A negative id keeps its sign: −3 gives "NewItemId-3".
  return std::string(prefix) + std::to_string(id);
}

}  // namespace game
