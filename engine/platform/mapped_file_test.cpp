/*
 * Writes real files to a temporary folder and checks that a regular file's bytes come back
 * unchanged, while a missing file, an empty one and a folder give an empty view.
 */
#include "engine/platform/mapped_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(MappedFile, HoldsAFilesBytesAndNothingForWhatIsNoFile) {
  // The process id keeps test processes running at once out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("mapped-file-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string text = "glyf loca cmap\n";
  std::ofstream(dir / "face.ttf", std::ios::binary) << text;
  std::ofstream(dir / "empty.ttf", std::ios::binary).flush();
  {
    MappedFile file((dir / "face.ttf").string());
    ASSERT_EQ(file.size(), text.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()), file.size()), text);
  }
  for (const char* name : {"missing.ttf", "empty.ttf", ""}) {
    MappedFile file((dir / name).string());  // "": the folder itself
    EXPECT_TRUE(file.empty()) << name;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
