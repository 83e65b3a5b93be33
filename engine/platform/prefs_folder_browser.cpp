// PrefsFolder in the browser: the store is the page's localStorage (BrowserPrefs) whatever the
// data folder, which lives in memory there; blocked storage leaves an in-memory store and one
// error line.

#include <emscripten.h>

#include <ctime>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/browser_prefs.h"
#include "engine/platform/prefs_folder.h"

namespace engine {
namespace {

// Moves every item under `from` to the same key under `to`; returns how many moved.
// clang-format off
EM_JS(int, sr_storage_move_prefix, (const char* from, const char* to), {
  const f = UTF8ToString(from), t = UTF8ToString(to);
  let moved = 0;
  try {
    const s = globalThis.localStorage;
    const keys = [];
    for (let i = 0; i < s.length; ++i) if (s.key(i).startsWith(f)) keys.push(s.key(i));
    for (const k of keys) {
      s.setItem(t + k.substring(f.length), s.getItem(k));
      s.removeItem(k);
      ++moved;
    }
  } catch (e) {
    return -1;
  }
  return moved;
});

// Whether any item's key starts with `prefix`.
EM_JS(int, sr_storage_has_prefix, (const char* prefix), {
  const p = UTF8ToString(prefix);
  try {
    const s = globalThis.localStorage;
    for (let i = 0; i < s.length; ++i) if (s.key(i).startsWith(p)) return 1;
  } catch (e) {
  }
  return 0;
});
// clang-format on

}  // namespace

std::string PrefsFolder::FilePath(const std::string& dataDir) { return dataDir + "/" + kFileName; }

std::unique_ptr<Prefs> PrefsFolder::Open(const std::string& dataDir) {
  if (dataDir.empty()) return std::make_unique<MemoryPrefs>();
  std::string error;
  if (auto prefs = BrowserPrefs::Open(&error)) return prefs;
  Log::Error("Preferences: cannot keep saves in the browser's storage (" + error +
             "); this run keeps progress in memory only and loses it when the page closes");
  BrowserPrefs::PageNotice("save",
                           "This browser does not let the page keep saves (private browsing, or "
                           "site data turned off): progress is lost when the page closes.");
  return std::make_unique<MemoryPrefs>();
}

Prefs& PrefsFolder::Install(World& world) {
  return Prefs::Use(world, Open(world.options().dataDir));
}

// The old saves stay in the storage under "shieldrush.reset-YYYYMMDD-HHMMSS/", or with "-2",
// "-3"... after it when a save was set aside in the same second: two saves never share a name.
std::string PrefsFolder::Reset(const std::string&) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::string base = std::string("shieldrush.reset-") + stamp;
  std::string aside = base + "/";
  for (int n = 2; sr_storage_has_prefix(aside.c_str()); ++n)
    aside = base + "-" + std::to_string(n) + "/";
  int moved = sr_storage_move_prefix(BrowserPrefs::kPrefix, aside.c_str());
  if (moved < 0) Log::Error("Preferences: could not move the old saves aside");
  if (moved <= 0) return "";
  Log::Info("Preferences: starting over; the old saves are in the browser's storage under " +
            aside);
  return aside;
}

bool PrefsFolder::Writable(const std::string&, std::string*) { return true; }

void PrefsFolder::EmptyForNewFolder(World& world) { Prefs::Of(world).DeleteAll(); }

}  // namespace engine
