#include "engine/platform/browser_prefs.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// Bytes cross as "binary strings": one character (0..255) per byte, so any key or text survives.
// Each helper returns 0 on success; a failure leaves its reason in a malloc'd text at *why.
EM_JS(int, sr_storage_probe, (char** why), {
  try {
    const s = globalThis.localStorage;
    if (!s) throw new Error("this page has no localStorage");
    s.setItem("shieldrush/.probe", "1");
    s.removeItem("shieldrush/.probe");
    return 0;
  } catch (e) {
    HEAPU32[why >> 2] = allocateUTF8(String(e && e.message || e));
    return 1;
  }
});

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

EM_JS(void, sr_storage_remove, (const char* key, int keyLength), {
  let k = "";
  for (let i = 0; i < keyLength; ++i) k += String.fromCharCode(HEAPU8[key + i]);
  try { globalThis.localStorage.removeItem(k); } catch (e) {}
});

EM_JS(void, sr_storage_remove_prefix, (const char* prefix), {
  const p = UTF8ToString(prefix);
  try {
    const s = globalThis.localStorage;
    const doomed = [];
    for (let i = 0; i < s.length; ++i) if (s.key(i).startsWith(p)) doomed.push(s.key(i));
    doomed.forEach(k => s.removeItem(k));
  } catch (e) {}
});

// Every key under the prefix, without it, as binary strings joined by '\0'-free length prefixes:
// "LEN:KEY" one after the other.
EM_JS(char*, sr_storage_keys, (const char* prefix), {
  const p = UTF8ToString(prefix);
  let out = "";
  try {
    const s = globalThis.localStorage;
    for (let i = 0; i < s.length; ++i) {
      const k = s.key(i);
      if (k.startsWith(p)) out += (k.length - p.length) + ":" + k.substring(p.length);
    }
  } catch (e) {}
  const r = _malloc(out.length + 1);
  for (let i = 0; i < out.length; ++i) HEAPU8[r + i] = out.charCodeAt(i) & 255;
  HEAPU8[r + out.length] = 0;
  return r;
});

std::string Taken(char* text) {
  std::string s = text ? text : "unknown reason";
  std::free(text);
  return s;
}

std::string ItemKey(std::string_view key) { return BrowserPrefs::kPrefix + std::string(key); }

}  // namespace

std::unique_ptr<BrowserPrefs> BrowserPrefs::Open(std::string* error) {
  char* why = nullptr;
  if (sr_storage_probe(&why) != 0) {
    *error = Taken(why);
    return nullptr;
  }
  return std::unique_ptr<BrowserPrefs>(new BrowserPrefs());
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

void BrowserPrefs::Write(std::string_view key, const std::string& stored) {
  std::string item = ItemKey(key);
  char* why = nullptr;
  if (sr_storage_set(item.data(), static_cast<int>(item.size()), stored.data(),
                     static_cast<int>(stored.size()), &why) != 0)
    FallBack(Taken(why));
}

// Copies what the storage holds into memory, so that the run keeps every value it had.
void BrowserPrefs::FallBack(const std::string& why) {
  Log::Error("Preferences: cannot keep saves in the browser's storage (" + why +
             "); this run keeps progress in memory only and loses it when the page closes");
  auto memory = std::make_unique<MemoryPrefs>();
  char* keys = sr_storage_keys(kPrefix);
  std::string list = keys;
  std::free(keys);
  for (size_t at = 0; at < list.size();) {
    size_t colon = list.find(':', at);
    if (colon == std::string::npos) break;
    size_t length = std::strtoul(list.c_str() + at, nullptr, 10);
    std::string key = list.substr(colon + 1, length);
    at = colon + 1 + length;
    auto stored = Read(key);
    if (!stored || stored->size() < 2 || (*stored)[1] != ':') continue;
    std::string text = stored->substr(2);
    switch ((*stored)[0]) {
      case 'i': memory->SetInt(key, GetInt(key, 0)); break;
      case 'f': memory->SetFloat(key, GetFloat(key, 0)); break;
      case 's': memory->SetString(key, text); break;
      default: break;
    }
  }
  fallback_ = std::move(memory);
}

int BrowserPrefs::GetInt(std::string_view key, int defaultValue) {
  if (fallback_) return fallback_->GetInt(key, defaultValue);
  auto stored = Read(key);
  if (!stored || stored->rfind("i:", 0) != 0) return defaultValue;
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(stored->c_str() + 2, &end, 10);
  if (errno != 0 || *end != '\0' || end == stored->c_str() + 2 || value != static_cast<int>(value))
    return defaultValue;
  return static_cast<int>(value);
}

float BrowserPrefs::GetFloat(std::string_view key, float defaultValue) {
  if (fallback_) return fallback_->GetFloat(key, defaultValue);
  auto stored = Read(key);
  if (!stored || stored->rfind("f:", 0) != 0) return defaultValue;
  char* end = nullptr;
  float value = std::strtof(stored->c_str() + 2, &end);
  if (*end != '\0' || end == stored->c_str() + 2) return defaultValue;
  return value;
}

std::string BrowserPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  if (fallback_) return fallback_->GetString(key, defaultValue);
  auto stored = Read(key);
  if (!stored || stored->rfind("s:", 0) != 0) return std::string(defaultValue);
  return stored->substr(2);
}

void BrowserPrefs::SetInt(std::string_view key, int value) {
  if (fallback_) return fallback_->SetInt(key, value);
  Write(key, "i:" + std::to_string(value));
  if (fallback_) fallback_->SetInt(key, value);
}

void BrowserPrefs::SetFloat(std::string_view key, float value) {
  if (fallback_) return fallback_->SetFloat(key, value);
  // Nine significant digits bring every float back exactly.
  char text[32];
  std::snprintf(text, sizeof text, "f:%.9g", static_cast<double>(value));
  Write(key, text);
  if (fallback_) fallback_->SetFloat(key, value);
}

void BrowserPrefs::SetString(std::string_view key, std::string_view value) {
  if (fallback_) return fallback_->SetString(key, value);
  Write(key, "s:" + std::string(value));
  if (fallback_) fallback_->SetString(key, value);
}

bool BrowserPrefs::HasKey(std::string_view key) {
  if (fallback_) return fallback_->HasKey(key);
  return Read(key).has_value();
}

void BrowserPrefs::DeleteKey(std::string_view key) {
  if (fallback_) return fallback_->DeleteKey(key);
  std::string item = ItemKey(key);
  sr_storage_remove(item.data(), static_cast<int>(item.size()));
}

void BrowserPrefs::DeleteAll() {
  if (fallback_) return fallback_->DeleteAll();
  sr_storage_remove_prefix(kPrefix);
}

}  // namespace engine
