/*
 * Keeps preferences in a map from key to raw value, for as long as the object lives. Reads find
 * the raw value and let StoredValue turn it into the kind asked for, or fall back on the caller's
 * default. The setters, Commit and the deletes first ask Writable, so a refused write leaves the
 * map untouched. Put goes straight to the map, so a store can be filled even while it refuses
 * writes.
 */
#include "engine/platform/memory_prefs.h"

namespace engine {

// The pointer leads into the map and holds until that key is erased.
const StoredValue::Raw* MemoryPrefs::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

// Widens as SetInt and SetFloat do, without loss, so a batched value is stored like a single one.
StoredValue::Raw MemoryPrefs::RawOf(const PrefsBatch::Value& value) {
  if (auto* i = std::get_if<int>(&value)) return static_cast<int64_t>(*i);
  if (auto* f = std::get_if<float>(&value)) return static_cast<double>(*f);
  return std::get<std::string>(value);
}

int MemoryPrefs::GetInt(std::string_view key, int defaultValue) {
  const StoredValue::Raw* v = Find(key);
  return v ? StoredValue::ReadInt(key, *v, defaultValue, warned_) : defaultValue;
}

float MemoryPrefs::GetFloat(std::string_view key, float defaultValue) {
  const StoredValue::Raw* v = Find(key);
  return v ? StoredValue::ReadFloat(key, *v, defaultValue, warned_) : defaultValue;
}

std::string MemoryPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const StoredValue::Raw* v = Find(key);
  return v ? StoredValue::ReadString(key, *v, defaultValue, warned_) : std::string(defaultValue);
}

bool MemoryPrefs::Writable(std::string_view key) {
  if (writable) return failures_.Succeeded();
  return failures_.Failed("Preferences: could not write \"" + std::string(key) +
                          "\": the in-memory store refuses writes");
}

void MemoryPrefs::Put(std::string_view key, StoredValue::Raw value) {
  values_.insert_or_assign(std::string(key), std::move(value));
}

bool MemoryPrefs::Set(std::string_view key, StoredValue::Raw value) {
  if (!Writable(key)) return false;
  Put(key, std::move(value));
  return true;
}

bool MemoryPrefs::SetInt(std::string_view key, int value) {
  return Set(key, static_cast<int64_t>(value));
}

bool MemoryPrefs::SetFloat(std::string_view key, float value) {
  return Set(key, static_cast<double>(value));
}

bool MemoryPrefs::SetString(std::string_view key, std::string_view value) {
  return Set(key, std::string(value));
}

bool MemoryPrefs::Commit(const PrefsBatch& batch) {
  if (batch.empty()) return true;
  // Asked once for the whole batch, before the first Put, so either all values go in or none;
  // front() relies on the empty check above.
  if (!Writable(batch.writes().front().key)) return false;
  for (const PrefsBatch::Write& w : batch.writes()) Put(w.key, RawOf(w.value));
  return true;
}

bool MemoryPrefs::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

bool MemoryPrefs::DeleteKey(std::string_view key) {
  if (!Writable(key)) return false;
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  return true;
}

bool MemoryPrefs::DeleteAll() {
  if (!Writable("*")) return false;
  values_.clear();
  return true;
}

}  // namespace engine
