/*
 * Builds textures from image assets and caches them on the asset itself. Load resolves a path and
 * hands over to FromAsset, which decodes on the first call and returns the stored texture
 * afterwards.
 */
#include "engine/render/texture.h"

#include <atomic>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

uint64_t NextTextureId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

}  // namespace

Texture::Texture(ImageData image) : image_(std::move(image)), id_(NextTextureId()) {}

std::shared_ptr<const Texture> Texture::Load(World& world, std::string_view path) {
  const Asset* asset = Resources::Of(world).Load(path, AssetKind::Image);
  if (!asset) {
    Log::Error("Texture: no image at " + std::string(path));
    return nullptr;
  }
  return FromAsset(*asset);
}

std::shared_ptr<const Texture> Texture::FromAsset(const Asset& asset) {
  // This check must come before the cast below, which relies on an image asset's decoded pointer
  // being a Texture.
  if (asset.kind != AssetKind::Image) {
    Log::Error("Texture: " + asset.path + " is not an image");
    return nullptr;
  }
  // The decoded form of an image asset is its Texture; it lives as long as the asset.
  if (asset.decoded) return std::static_pointer_cast<const Texture>(asset.decoded);
  // A failed decode stores nothing, so a later call tries and logs again.
  auto image = ImageData::Decode(asset.text);
  if (!image) {
    Log::Error("Texture: cannot decode " + asset.file);
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(std::move(*image));
  asset.decoded = texture;
  return texture;
}

}  // namespace engine
