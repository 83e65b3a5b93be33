#pragma once
// ImageData: RGBA8 pixels in memory, encoded to and decoded from PNG.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ImageData {
  int width = 1;
  int height = 1;
  std::vector<uint8_t> rgba = std::vector<uint8_t>(4, 255);  // rows from the top

  std::string EncodePng() const;
  // nullopt when the bytes are not an image stb can read.
  static std::optional<ImageData> Decode(std::string_view bytes);
};

}  // namespace engine
