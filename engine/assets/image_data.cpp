/*
 * Converts pixels to PNG bytes and image bytes back to pixels through stb, at four bytes per pixel
 * both ways.
 */
#include "engine/assets/image_data.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

std::string ImageData::EncodePng() const {
  std::string out;
  auto write = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
  };
  // Rows are packed, so the stride is width * 4, and rgba must hold height such rows.
  stbi_write_png_to_func(write, &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

std::optional<ImageData> ImageData::Decode(std::string_view bytes) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb return four channels whatever the file holds; `channels` receives the
  // file's own count.
  unsigned char* pixels =
      stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) return std::nullopt;
  ImageData image;
  image.width = w;
  image.height = h;
  image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return image;
}

}  // namespace engine
