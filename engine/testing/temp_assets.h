#pragma once
// A throwaway resource folder for tests: write the files a test needs, point a Stage at it.
// It starts with a copy of the game's settings.json.

#include <string>

namespace engine {

class TempAssets {
 public:
  TempAssets();
  ~TempAssets();
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  const std::string& dir() const { return dir_; }
  // Writes `text` to dir/relativePath, creating folders. Returns the full path.
  std::string Write(const std::string& relativePath, const std::string& text) const;

 private:
  std::string dir_;
};

}  // namespace engine
