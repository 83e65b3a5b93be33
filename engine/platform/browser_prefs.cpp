/*
 * Keeps preferences in the browser's localStorage through small JavaScript functions, each value a
 * text that starts with a mark for its kind. Open tests the storage and finishes a batch that an
 * earlier page left behind before it hands the object out. Commit writes the whole batch as one
 * item, then the single values, then removes that item, so a page closed midway can be completed
 * later. When a write fails, the stored values are copied into a memory store, and from then on
 * reads and writes go there.
 */
#include "engine/platform/browser_prefs.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// Bytes cross as "binary strings": one character (0..255) per byte, so any key or text survives.
// A failure leaves its reason in a malloc'd text at *why.
EM_JS(int, sr_storage_probe, (char** why), {
  try {
    // Even reading the localStorage property can throw when the page is denied storage, so it
    // stays inside the try.
    const s = globalThis.localStorage;
    if (!s) throw new Error("this page has no localStorage");
    // A trial write is needed because storage that can be read may still refuse writes.
    s.setItem("shieldrush.probe", "1");
    s.removeItem("shieldrush.probe");
    return 0;
  } catch (e) {
    // Heap views are indexed by element, so the byte address in `why` is divided by 4 to reach the
    // 32-bit pointer slot.
    HEAPU32[why >> 2] = allocateUTF8(String(e && e.message || e));
    return 1;
  }
});

// Returns 1 both for a missing key and for a failed read. On 0 the caller must free *value and go
// by *valueLength, as the bytes may contain zeros and no terminator is written.
EM_JS(int, sr_storage_get, (const char* key, int keyLength, char** value, int* valueLength), {
  let k = "";
  for (let i = 0; i < keyLength; ++i) k += String.fromCharCode(HEAPU8[key + i]);
  let v = null;
  try { v = globalThis.localStorage.getItem(k); } catch (e) { v = null; }
  if (v === null) return 1;
  const p = _malloc(v.length + 1);
  for (let i = 0; i < v.length; ++i) HEAPU8[p + i] = v.charCodeAt(i) & 255;
  HEAPU32[value >> 2] = p;
  HEAP32[valueLength >> 2] = v.length;
  return 0;
});

EM_JS(int, sr_storage_set, (const char* key, int keyLength, const char* value, int valueLength,
                            char** why), {
  let k = "", v = "";
  for (let i = 0; i < keyLength; ++i) k += String.fromCharCode(HEAPU8[key + i]);
  for (let i = 0; i < valueLength; ++i) v += String.fromCharCode(HEAPU8[value + i]);
  try {
    globalThis.localStorage.setItem(k, v);
    return 0;
  } catch (e) {
    HEAPU32[why >> 2] = allocateUTF8(String(e && e.message || e));
    return 1;
  }
});

EM_JS(int, sr_storage_remove, (const char* key, int keyLength), {
  let k = "";
  for (let i = 0; i < keyLength; ++i) k += String.fromCharCode(HEAPU8[key + i]);
  try { globalThis.localStorage.removeItem(k); return 0; } catch (e) { return 1; }
});

EM_JS(int, sr_storage_remove_prefix, (const char* prefix), {
  const p = UTF8ToString(prefix);
  try {
    const s = globalThis.localStorage;
    // Keys are gathered before the first removal, since removing while walking by index would
    // shift the rest and skip some.
    const doomed = [];
    for (let i = 0; i < s.length; ++i) if (s.key(i).startsWith(p)) doomed.push(s.key(i));
    doomed.forEach(k => s.removeItem(k));
    return 0;
  } catch (e) {
    return 1;
  }
});

// Every key under the prefix, without it, as "LEN:KEY" one after the other; its length at *length.
EM_JS(char*, sr_storage_keys, (const char* prefix, int* length), {
  const p = UTF8ToString(prefix);
  let out = "";
  try {
    const s = globalThis.localStorage;
    for (let i = 0; i < s.length; ++i) {
      const k = s.key(i);
      // With a prefix of "p.", the key "p.gold" adds "4:gold".
      if (k.startsWith(p)) out += (k.length - p.length) + ":" + k.substring(p.length);
    }
  } catch (e) {}
  const r = _malloc(out.length + 1);
  for (let i = 0; i < out.length; ++i) HEAPU8[r + i] = out.charCodeAt(i) & 255;
  HEAP32[length >> 2] = out.length;
  return r;
});

// Copies the text and frees it, so the pointer must not be used afterwards; free accepts null.
std::string Taken(char* text) {
  std::string s = text ? text : "unknown reason";
  std::free(text);
  return s;
}

std::string ItemKey(std::string_view key) { return BrowserPrefs::kPrefix + std::string(key); }

// "LEN:TEXT" pieces, as the key list and the batch item hold them.
void AppendPiece(std::string& out, std::string_view piece) {
  out += std::to_string(piece.size());
  out += ':';
  out += piece;
}

// Lengths, not separators, end a piece, so texts may hold colons: "4:gold3:i:5" gives "gold" and
// "i:5". A tail without a colon ends the walk, and the pieces before it are kept.
std::vector<std::string> Pieces(const std::string& list) {
  std::vector<std::string> pieces;
  for (size_t at = 0; at < list.size();) {
    size_t colon = list.find(':', at);
    if (colon == std::string::npos) break;
    size_t length = std::strtoul(list.c_str() + at, nullptr, 10);
    if (colon + 1 + length > list.size()) break;
    pieces.push_back(list.substr(colon + 1, length));
    at = colon + 1 + length;
  }
  return pieces;
}

}  // namespace

std::unique_ptr<BrowserPrefs> BrowserPrefs::Open(std::string* error) {
  char* why = nullptr;
  if (sr_storage_probe(&why) != 0) {
    *error = Taken(why);
    return nullptr;
  }
  std::unique_ptr<BrowserPrefs> prefs(new BrowserPrefs());
  // Must run before the prefs are handed out, or reads could mix new and old values of a
  // half-stored batch.
  prefs->CompletePendingBatch();
  return prefs;
}

// The mark keeps kinds apart: the int 5 becomes "i:5" and the text "5" becomes "s:5".
std::string BrowserPrefs::Encode(const PrefsBatch::Value& value) {
  if (const int* i = std::get_if<int>(&value)) return "i:" + std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) {
    // Nine significant digits bring every float back exactly.
    char text[32];
    std::snprintf(text, sizeof text, "f:%.9g", static_cast<double>(*f));
    return text;
  }
  return "s:" + std::get<std::string>(value);
}

std::optional<std::string> BrowserPrefs::Read(std::string_view key) {
  std::string item = ItemKey(key);
  char* value = nullptr;
  int length = 0;
  if (sr_storage_get(item.data(), static_cast<int>(item.size()), &value, &length) != 0)
    return std::nullopt;
  std::string stored(value, static_cast<size_t>(length));
  std::free(value);
  return stored;
}

// The item as the kind its prefix names; an item without one (a hand edit) is a text.
std::optional<StoredValue::Raw> BrowserPrefs::ReadRaw(std::string_view key) {
  auto stored = Read(key);
  if (!stored) return std::nullopt;
  // The size check matters because substr(2) throws on an item shorter than two characters.
  std::string body = stored->size() >= 2 ? stored->substr(2) : "";
  if (stored->rfind("s:", 0) == 0) return body;
  char* end = nullptr;
  if (stored->rfind("i:", 0) == 0) {
    // strtoll sets errno on overflow but does not clear it, so an old error would spoil the check
    // below.
    errno = 0;
    long long value = std::strtoll(body.c_str(), &end, 10);
    if (errno == 0 && !body.empty() && *end == '\0') return static_cast<int64_t>(value);
  } else if (stored->rfind("f:", 0) == 0) {
    double value = std::strtod(body.c_str(), &end);
    if (!body.empty() && *end == '\0') return value;
  }
  // A marked number that does not parse whole, such as "i:12x", comes back as text with its mark.
  return *stored;
}

bool BrowserPrefs::StoreItem(const std::string& item, const std::string& stored, std::string* why) {
  char* reason = nullptr;
  if (sr_storage_set(item.data(), static_cast<int>(item.size()), stored.data(),
                     static_cast<int>(stored.size()), &reason) == 0)
    return true;
  *why = Taken(reason);
  return false;
}

bool BrowserPrefs::Store(std::string_view key, const PrefsBatch::Value& value) {
  std::string why;
  if (!fallback_ && StoreItem(ItemKey(key), Encode(value), &why)) return true;
  // fallback_ is still null here only if the write just failed. FallBack copies the old values
  // first, so the commit below puts the new one over them.
  if (!fallback_) FallBack(why);
  PrefsBatch one;
  if (const int* i = std::get_if<int>(&value)) one.SetInt(key, *i);
  else if (const float* f = std::get_if<float>(&value)) one.SetFloat(key, *f);
  else one.SetString(key, std::get<std::string>(value));
  return fallback_->Commit(one);
}

// Copies what the storage holds into memory, so that the run keeps every value it had.
void BrowserPrefs::FallBack(const std::string& why) {
  Log::Error("Preferences: cannot keep saves in the browser's storage (" + why +
             "); this run keeps progress in memory only and loses it when the page closes");
  auto memory = std::make_unique<MemoryPrefs>();
  int length = 0;
  char* keys = sr_storage_keys(kPrefix, &length);
  std::string list(keys, static_cast<size_t>(length));
  std::free(keys);
  for (const std::string& key : Pieces(list))
    if (auto raw = ReadRaw(key)) memory->Put(key, *raw);
  fallback_ = std::move(memory);
}

void BrowserPrefs::CompletePendingBatch() {
  std::string batchItem = kBatchItem;
  char* value = nullptr;
  int length = 0;
  if (sr_storage_get(batchItem.data(), static_cast<int>(batchItem.size()), &value, &length) != 0)
    return;
  std::string pending(value, static_cast<size_t>(length));
  std::free(value);
  std::vector<std::string> pieces = Pieces(pending);
  std::string why;
  // Pieces alternate key and encoded value. Storing a value again changes nothing, so the whole
  // batch is replayed; on failure the batch item stays for the next Open.
  for (size_t i = 0; i + 1 < pieces.size(); i += 2)
    if (!StoreItem(ItemKey(pieces[i]), pieces[i + 1], &why)) return FallBack(why);
  sr_storage_remove(batchItem.data(), static_cast<int>(batchItem.size()));
  Log::Info("Preferences: completed the values a closed page left half stored");
}

int BrowserPrefs::GetInt(std::string_view key, int defaultValue) {
  if (fallback_) return fallback_->GetInt(key, defaultValue);
  // Reads go to the storage each time, so a value changed by another tab of the same site is seen.
  auto raw = ReadRaw(key);
  return raw ? StoredValue::ReadInt(key, *raw, defaultValue, warned_) : defaultValue;
}

float BrowserPrefs::GetFloat(std::string_view key, float defaultValue) {
  if (fallback_) return fallback_->GetFloat(key, defaultValue);
  auto raw = ReadRaw(key);
  return raw ? StoredValue::ReadFloat(key, *raw, defaultValue, warned_) : defaultValue;
}

std::string BrowserPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  if (fallback_) return fallback_->GetString(key, defaultValue);
  auto raw = ReadRaw(key);
  return raw ? StoredValue::ReadString(key, *raw, defaultValue, warned_)
             : std::string(defaultValue);
}

bool BrowserPrefs::SetInt(std::string_view key, int value) { return Store(key, value); }

bool BrowserPrefs::SetFloat(std::string_view key, float value) { return Store(key, value); }

bool BrowserPrefs::SetString(std::string_view key, std::string_view value) {
  return Store(key, std::string(value));
}

bool BrowserPrefs::Commit(const PrefsBatch& batch) {
  if (batch.empty()) return true;
  if (fallback_) return fallback_->Commit(batch);
  std::string pending;
  for (const PrefsBatch::Write& w : batch.writes()) {
    AppendPiece(pending, w.key);
    AppendPiece(pending, Encode(w.value));
  }
  std::string why;
  // If this write fails, no single value has changed yet, so memory gets the old values and then
  // the whole batch.
  if (!StoreItem(kBatchItem, pending, &why)) {
    FallBack(why);
    return fallback_->Commit(batch);
  }
  for (const PrefsBatch::Write& w : batch.writes()) {
    if (!StoreItem(ItemKey(w.key), Encode(w.value), &why)) {
      // The batch item stays: the next Open completes the batch if the storage has room then.
      FallBack(why);
      return fallback_->Commit(batch);
    }
  }
  // Removed only after the last value is stored; sooner, a page closed midway would lose the rest.
  std::string item = kBatchItem;
  sr_storage_remove(item.data(), static_cast<int>(item.size()));
  return true;
}

bool BrowserPrefs::HasKey(std::string_view key) {
  if (fallback_) return fallback_->HasKey(key);
  return Read(key).has_value();
}

bool BrowserPrefs::DeleteKey(std::string_view key) {
  if (fallback_) return fallback_->DeleteKey(key);
  std::string item = ItemKey(key);
  // Removing a key that is not there does not throw, so it counts as success.
  return sr_storage_remove(item.data(), static_cast<int>(item.size())) == 0;
}

bool BrowserPrefs::DeleteAll() {
  if (fallback_) return fallback_->DeleteAll();
  // Only keys under the prefix go; other items of the same site stay.
  return sr_storage_remove_prefix(kPrefix) == 0;
}

}  // namespace engine
