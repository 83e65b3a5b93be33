/*
 * Keeps typed preferences as text items in the page's localStorage, through small JavaScript
 * functions that pass bytes and error reasons across the heap. Reads and writes go straight to the
 * storage until a write is refused; then fallback_ holds a full copy that answers reads, while
 * unsaved_ and unsavedDeletes_ record what the storage still lacks. StoreAgain, run after writes
 * and by a timer, pushes those changes out and drops the copy. Open must probe the storage before
 * it completes a batch left by an earlier page, because the probe decides whether that batch goes
 * to the storage or to memory.
 */
#include "engine/platform/browser_prefs.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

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

// 0: the storage reads and writes; 1: there is none the page may use (blocked, private mode);
// 2: it reads but refuses a write (full).
// clang-format off
EM_JS(int, sr_storage_probe, (char** why), {
  let s;
  try {
    // Where storage is blocked, merely reading this property can throw, so it sits inside the try;
    // a missing storage throws too and shares the same exit.
    s = globalThis.localStorage;
    if (!s) throw new Error("this page has no localStorage");
    s.getItem("shieldrush.probe");
  } catch (e) {
    // The address is in bytes and HEAPU32 counts 4-byte words, hence the shift. The text is
    // allocated on the C heap and Taken frees it.
    HEAPU32[why >> 2] = allocateUTF8(String(e && e.message || e));
    return 1;
  }
  try {
    // A full storage still reads normally, so only a real write shows whether it takes one. The
    // key has a dot where preferences have a slash, so the key listing never reports it.
    s.setItem("shieldrush.probe", "1");
    s.removeItem("shieldrush.probe");
    return 0;
  } catch (e) {
    HEAPU32[why >> 2] = allocateUTF8(String(e && e.message || e));
    return 2;
  }
});
// clang-format on

// One line on the page about the saves (the page's shieldrushNotice); an empty text removes it.
// clang-format off
EM_JS(void, sr_page_notice, (const char* kind, const char* text), {
  if (typeof globalThis.shieldrushNotice === "function")
    globalThis.shieldrushNotice(UTF8ToString(kind), UTF8ToString(text));
});
// clang-format on

// clang-format off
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
// clang-format on

// clang-format off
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
// clang-format on

// clang-format off
EM_JS(int, sr_storage_remove, (const char* key, int keyLength), {
  let k = "";
  for (let i = 0; i < keyLength; ++i) k += String.fromCharCode(HEAPU8[key + i]);
  try { globalThis.localStorage.removeItem(k); return 0; } catch (e) { return 1; }
});
// clang-format on

// clang-format off
EM_JS(int, sr_storage_remove_prefix, (const char* prefix), {
  const p = UTF8ToString(prefix);
  try {
    const s = globalThis.localStorage;
    // Collected first and removed afterwards: removing key 0 during the walk would move key 1 into
    // its place, and the next index would skip it.
    const doomed = [];
    for (let i = 0; i < s.length; ++i) if (s.key(i).startsWith(p)) doomed.push(s.key(i));
    doomed.forEach(k => s.removeItem(k));
    return 0;
  } catch (e) {
    return 1;
  }
});
// clang-format on

// Every key under the prefix, without it, as "LEN:KEY" one after the other; its length at *length.
// clang-format off
EM_JS(char*, sr_storage_keys, (const char* prefix, int* length), {
  const p = UTF8ToString(prefix);
  let out = "";
  try {
    const s = globalThis.localStorage;
    for (let i = 0; i < s.length; ++i) {
      // Stored keys have one character per byte, so this length is also the byte count that Pieces
      // needs. "shieldrush/gold" comes out as "4:gold".
      const k = s.key(i);
      if (k.startsWith(p)) out += (k.length - p.length) + ":" + k.substring(p.length);
    }
  } catch (e) {}
  const r = _malloc(out.length + 1);
  for (let i = 0; i < out.length; ++i) HEAPU8[r + i] = out.charCodeAt(i) & 255;
  HEAP32[length >> 2] = out.length;
  return r;
});
// clang-format on

std::string Taken(char* text) {
  // Takes ownership of a text allocated on the JavaScript side: it is copied and freed here, so
  // the caller must not use the pointer again.
  std::string s = text ? text : "unknown reason";
  std::free(text);
  return s;
}

std::string ItemKey(std::string_view key) { return BrowserPrefs::kPrefix + std::string(key); }

// "LEN:TEXT" pieces, as the key list and the batch item hold them.
void AppendPiece(std::string& out, std::string_view piece) {
  // The length in front lets a piece hold any byte, colons included, without escaping. Key "gold"
  // with value "i:250" becomes "4:gold5:i:250".
  out += std::to_string(piece.size());
  out += ':';
  out += piece;
}

std::vector<std::string> Pieces(const std::string& list) {
  std::vector<std::string> pieces;
  // In "4:gold5:i:250" the first colon is at 1 and the length is 4, so the next piece starts at 6;
  // there the colon is at 7, the length is 5, and the walk ends at 13. The colon inside "i:250" is
  // never searched for.
  for (size_t at = 0; at < list.size();) {
    size_t colon = list.find(':', at);
    if (colon == std::string::npos) break;
    size_t length = std::strtoul(list.c_str() + at, nullptr, 10);
    // A list cut short ends the walk here and keeps the whole pieces before the cut.
    if (colon + 1 + length > list.size()) break;
    pieces.push_back(list.substr(colon + 1, length));
    at = colon + 1 + length;
  }
  return pieces;
}

}  // namespace

void BrowserPrefs::PageNotice(const std::string& kind, const std::string& text) {
  sr_page_notice(kind.c_str(), text.c_str());
}

std::unique_ptr<BrowserPrefs> BrowserPrefs::Open(std::string* error) {
  char* why = nullptr;
  int probe = sr_storage_probe(&why);
  if (probe == 1) {
    *error = Taken(why);
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<BrowserPrefs> prefs(new BrowserPrefs());
  if (probe == 2) prefs->FallBack(Taken(why), /*atStart=*/true);
  prefs->CompletePendingBatch();
  return prefs;
}

// A text needs no escaping: "i:5" is stored as "s:i:5", and Decode strips just the first two
// characters.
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
  // The JavaScript side writes no terminating zero, so the length alone marks the end; this also
  // lets texts with zero bytes through.
  std::string stored(value, static_cast<size_t>(length));
  std::free(value);
  return stored;
}

// The item as the kind its prefix names; an item without one (a hand edit) is a text.
StoredValue::Raw BrowserPrefs::Decode(const std::string& stored) {
  // Each kind prefix is two characters long; a shorter item has no body and ends up returned as it
  // is.
  std::string body = stored.size() >= 2 ? stored.substr(2) : "";
  if (stored.rfind("s:", 0) == 0) return body;
  char* end = nullptr;
  if (stored.rfind("i:", 0) == 0) {
    // strtoll reports overflow through errno but never clears it, so an older error would
    // otherwise reject a good number.
    errno = 0;
    long long value = std::strtoll(body.c_str(), &end, 10);
    // The whole body must be a number. "i:12x" stops at the x, fails this test and is returned as
    // the text "i:12x", prefix included.
    if (errno == 0 && !body.empty() && *end == '\0') return static_cast<int64_t>(value);
  } else if (stored.rfind("f:", 0) == 0) {
    double value = std::strtod(body.c_str(), &end);
    if (!body.empty() && *end == '\0') return value;
  }
  return stored;
}

std::optional<StoredValue::Raw> BrowserPrefs::ReadRaw(std::string_view key) {
  auto stored = Read(key);
  if (!stored) return std::nullopt;
  return Decode(*stored);
}

// Takes the full item name rather than a preference key, so the batch and probe items can use it
// as well. The reason is set only on failure.
bool BrowserPrefs::StoreItem(const std::string& item, const std::string& stored, std::string* why) {
  char* reason = nullptr;
  if (sr_storage_set(item.data(), static_cast<int>(item.size()), stored.data(),
                     static_cast<int>(stored.size()), &reason) == 0)
    return true;
  *why = Taken(reason);
  return false;
}

bool BrowserPrefs::StoreBatch(const std::vector<std::pair<std::string, std::string>>& values,
                              std::string* why) {
  std::string pending;
  for (const auto& [key, stored] : values) {
    AppendPiece(pending, key);
    AppendPiece(pending, stored);
  }
  // If this is refused, none of the values has been touched yet.
  if (!StoreItem(kBatchItem, pending, why)) return false;
  for (const auto& [key, stored] : values)
    if (!StoreItem(ItemKey(key), stored, why)) return false;
  // Removed last: until every value is stored, this item is the only full record of the batch.
  std::string item = kBatchItem;
  sr_storage_remove(item.data(), static_cast<int>(item.size()));
  return true;
}

// True means the value is held, in the storage or in memory; false comes only after StopWriting.
bool BrowserPrefs::Store(std::string_view key, const PrefsBatch::Value& value) {
  if (stopped_) return false;
  std::string why;
  if (!fallback_ && StoreItem(ItemKey(key), Encode(value), &why)) return true;
  // Must run before KeepForLater, which writes into the copy that this creates.
  if (!fallback_) FallBack(why, /*atStart=*/false);
  KeepForLater(key, value);
  StoreAgain();
  return true;
}

void BrowserPrefs::KeepForLater(std::string_view key, const PrefsBatch::Value& value) {
  PrefsBatch one;
  if (const int* i = std::get_if<int>(&value))
    one.SetInt(key, *i);
  else if (const float* f = std::get_if<float>(&value))
    one.SetFloat(key, *f);
  else
    one.SetString(key, std::get<std::string>(value));
  // Commit takes the value with its kind, so the copy answers the typed getters as the storage
  // would.
  fallback_->Commit(one);
  // Only the last value per key waits, so a key set ten times while in memory is stored once.
  unsaved_.insert_or_assign(std::string(key), Encode(value));
  // A key waits either as a write or as a deletion, never as both; DeleteKey does the reverse.
  // StoreAgain relies on this, since it applies deletions after the writes.
  unsavedDeletes_.erase(std::string(key));
}

// Copies what the storage holds into memory, so that the run keeps every value it had.
void BrowserPrefs::FallBack(const std::string& why, bool atStart) {
  if (atStart)
    Log::Error("Preferences: cannot write saves in the browser's storage (" + why +
               "); showing the saves as they are, and this run keeps its changes in memory "
               "until the storage takes them again");
  else
    Log::Error("Preferences: cannot keep saves in the browser's storage (" + why +
               "); this run keeps progress in memory only, and stores it when the storage "
               "takes it again");
  sr_page_notice("save",
                 "Your progress cannot be saved right now: this browser's storage for the page is "
                 "full. The game keeps what you earn and saves it as soon as there is room; "
                 "closing the page before then loses it.");
  auto memory = std::make_unique<MemoryPrefs>();
  int length = 0;
  char* keys = sr_storage_keys(kPrefix, &length);
  std::string list(keys, static_cast<size_t>(length));
  std::free(keys);
  // ReadRaw goes to the storage itself, and Put keeps the decoded kind. An item that can no longer
  // be read is left out of the copy.
  for (const std::string& key : Pieces(list))
    if (auto raw = ReadRaw(key)) memory->Put(key, *raw);
  // This is the switch: from here on the getters and setters work on the copy.
  fallback_ = std::move(memory);
  // The timer holds a raw pointer to this store, so it must be cleared before the store goes away.
  // FallBack is called only while fallback_ is null, so two timers never run at once.
  retryTimer_ = emscripten_set_interval(
      [](void* self) { static_cast<BrowserPrefs*>(self)->StoreAgain(); }, kRetryMs, this);
}

bool BrowserPrefs::StoreAgain() {
  if (!fallback_) return true;
  if (stopped_) return false;
  std::vector<std::pair<std::string, std::string>> values(unsaved_.begin(), unsaved_.end());
  std::string why;
  // A refusal leaves unsaved_ and the copy as they were, so the next try sends the full set again.
  if (!values.empty() && !StoreBatch(values, &why)) return false;
  // Deletions also run ahead of the probe write below, so the room they free can let it succeed.
  // Repeating them on a later try does no harm, as removing a missing item does nothing.
  for (const std::string& key : unsavedDeletes_) {
    std::string item = ItemKey(key);
    sr_storage_remove(item.data(), static_cast<int>(item.size()));
  }
  // A probe too: with nothing to store, the storage must still show that it takes writes.
  if (values.empty() && !StoreItem("shieldrush.probe", "1", &why)) return false;
  std::string probe = "shieldrush.probe";
  sr_storage_remove(probe.data(), static_cast<int>(probe.size()));
  // Forgotten only once everything above has gone through. Dropping the copy sends reads back to
  // the storage, which must by then hold the same values.
  unsaved_.clear();
  unsavedDeletes_.clear();
  fallback_.reset();
  emscripten_clear_interval(retryTimer_);
  retryTimer_ = 0;
  Log::Info(
      "Preferences: the browser's storage takes the saves again; this run's progress is stored");
  // The kind has to match the one FallBack used, so that the empty text removes that line.
  sr_page_notice("save", "");
  return true;
}

void BrowserPrefs::StopWriting() {
  // The copy, if there is one, stays and keeps answering reads; just the writes and retries end.
  stopped_ = true;
  if (retryTimer_) emscripten_clear_interval(retryTimer_);
  retryTimer_ = 0;
}

BrowserPrefs::~BrowserPrefs() {
  // Otherwise the interval would call StoreAgain on a destroyed store.
  if (retryTimer_) emscripten_clear_interval(retryTimer_);
}

// A batch a closed page left half stored is completed; when the storage cannot take it now, its
// values are kept in memory with the rest and stored with them later.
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
  // Pieces alternate between key and encoded value, and a last key without its value is skipped.
  // Values that had already arrived are simply written again. A refusal sets fallback_, which ends
  // the loop.
  for (size_t i = 0; !fallback_ && i + 1 < pieces.size(); i += 2)
    if (!StoreItem(ItemKey(pieces[i]), pieces[i + 1], &why)) FallBack(why, /*atStart=*/true);
  if (fallback_) {
    // Goes over the whole batch again, not just the part that was refused, so the copy and the
    // next StoreBatch both have all of it. The pieces are already encoded and go into unsaved_
    // unchanged.
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
      fallback_->Put(pieces[i], Decode(pieces[i + 1]));
      unsaved_.insert_or_assign(pieces[i], pieces[i + 1]);
    }
    return;
  }
  sr_storage_remove(batchItem.data(), static_cast<int>(batchItem.size()));
  Log::Info("Preferences: completed the values a closed page left half stored");
}

int BrowserPrefs::GetInt(std::string_view key, int defaultValue) {
  // In memory the copy must answer, since the storage may still hold an older value or a deleted
  // key.
  if (fallback_) return fallback_->GetInt(key, defaultValue);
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
  if (stopped_) return false;
  // An empty batch succeeds without touching the storage, but not once writing has stopped.
  if (batch.empty()) return true;
  std::string why;
  if (!fallback_) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const PrefsBatch::Write& w : batch.writes()) values.emplace_back(w.key, Encode(w.value));
    // A batch refused half way keeps its item: the next Open completes it if there is room.
    if (StoreBatch(values, &why)) return true;
    FallBack(why, /*atStart=*/false);
  }
  // Every write of the batch is kept, including those that reached the storage before the refusal,
  // so the retry stores the batch as a whole. Repeated keys keep their order, and the last one
  // wins.
  for (const PrefsBatch::Write& w : batch.writes()) KeepForLater(w.key, w.value);
  StoreAgain();
  return true;
}

bool BrowserPrefs::HasKey(std::string_view key) {
  if (fallback_) return fallback_->HasKey(key);
  return Read(key).has_value();
}

bool BrowserPrefs::DeleteKey(std::string_view key) {
  if (stopped_) return false;
  if (fallback_) {
    // Drops a waiting write first, or StoreAgain would store the value that was just deleted.
    unsaved_.erase(std::string(key));
    unsavedDeletes_.insert(std::string(key));
    return fallback_->DeleteKey(key);
  }
  std::string item = ItemKey(key);
  // Removing a missing key counts as success; false means that the storage threw.
  return sr_storage_remove(item.data(), static_cast<int>(item.size())) == 0;
}

bool BrowserPrefs::DeleteAll() {
  if (stopped_) return false;
  if (fallback_) {
    // Removing frees room: the storage takes the (now empty) save at once.
    unsaved_.clear();
    // The prefix removal below covers these keys too. With nothing left waiting, StoreAgain needs
    // just its probe write to return to the storage.
    unsavedDeletes_.clear();
    fallback_->DeleteAll();
    sr_storage_remove_prefix(kPrefix);
    StoreAgain();
    return true;
  }
  return sr_storage_remove_prefix(kPrefix) == 0;
}

}  // namespace engine
