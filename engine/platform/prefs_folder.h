#pragma once
// PrefsFolder: the preference store of a data folder, "prefs.sqlite" in it. When the folder
// cannot be written the game goes on with an in-memory store, and one error says so; a World
// without a data folder gets an in-memory store silently.

#include <memory>
#include <string>

#include "engine/platform/prefs.h"

namespace engine {

class World;

class PrefsFolder {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";

  static std::string FilePath(const std::string& dataDir);
  static std::unique_ptr<Prefs> Open(const std::string& dataDir);
  // Opens the store of the World's data folder and makes it the World's store.
  static Prefs& Install(World& world);
  // Starts a folder over from an empty store: its database is moved aside (".reset-<date>"), not
  // deleted. Call it before the store is opened. Returns the name it was moved to, or empty.
  static std::string Reset(const std::string& dataDir);
  // Where the store does not live in the data folder (the page's storage), empties it, so that a
  // new folder starts with an empty store as it does on disk; nothing on the desktop. For tests,
  // which give each World a new folder.
  static void EmptyForNewFolder(World& world);

 private:
  // Whether a file can be created in the folder (made first when missing); `error` says why not.
  static bool Writable(const std::string& dataDir, std::string* error);
};

}  // namespace engine
