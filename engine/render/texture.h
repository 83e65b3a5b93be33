#pragma once
// Texture: RGBA pixels the 2D layer can draw with. The pixels live in memory; a GPU copy is made
// on first use and refreshed whenever version() changes.
//
//   auto sprite = Texture::Load(world, "Atlas/btn_restart");   // a .png asset, kept for the run

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/assets/image_data.h"

namespace engine {

class World;
struct Asset;

class Texture {
 public:
  explicit Texture(ImageData image);

  // The texture of an image asset, made once and kept with the asset; nullptr (after logging)
  // when there is no image at the path.
  static std::shared_ptr<const Texture> Load(World& world, std::string_view path);
  // The same for an asset already loaded; nullptr (after logging) when it is not an image.
  static std::shared_ptr<const Texture> FromAsset(const Asset& asset);

  int width() const { return image_.width; }
  int height() const { return image_.height; }
  const ImageData& image() const { return image_; }
  // Unique for the life of the process; renderers key their GPU copies by it.
  uint64_t id() const { return id_; }
  unsigned version() const { return version_; }

  // Changes the pixels; the GPU copy follows at the next draw.
  ImageData& EditPixels() {
    ++version_;
    return image_;
  }

 private:
  ImageData image_;
  uint64_t id_;
  unsigned version_ = 0;
};

}  // namespace engine
