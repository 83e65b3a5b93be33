#include "engine/testing/temp_assets.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace engine {
namespace fs = std::filesystem;

TempAssets::TempAssets() {
  std::string pattern = (fs::temp_directory_path() / "shieldrush-assets-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  dir_ = pattern;
}

TempAssets::~TempAssets() {
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

std::string TempAssets::Write(const std::string& relativePath, const std::string& text) const {
  fs::path file = fs::path(dir_) / relativePath;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
  return file.string();
}

}  // namespace engine
