/*
 * Gives a test its own assets folder under the system's temporary path and removes it with the
 * object. The folder starts with the default settings file, and Write adds or replaces files in
 * it.
 */
#include "engine/testing/temp_assets.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/testing/stage.h"

namespace engine {
namespace fs = std::filesystem;

TempAssets::TempAssets() {
  std::string pattern = (fs::temp_directory_path() / "shieldrush-assets-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  dir_ = pattern;
  // Tests share the game's tags and layers unless they write their own settings.
  std::error_code ec;
  // The result in `ec` is ignored, so a missing settings.json leaves the folder without one
  // instead of failing the test.
  fs::copy_file(fs::path(Stage::DefaultAssetsDir()) / "settings.json",
                fs::path(dir_) / "settings.json", ec);
}

TempAssets::~TempAssets() {
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

std::string TempAssets::Write(const std::string& relativePath, const std::string& text) const {
  fs::path file = fs::path(dir_) / relativePath;
  fs::create_directories(file.parent_path());
  // Binary mode keeps line endings as given; an existing file is overwritten.
  std::ofstream out(file, std::ios::binary);
  out << text;
  return file.string();
}

}  // namespace engine
