/*
 * Keeps an image's sprite path and its loaded asset in step. spriteAsset() loads on demand, and
 * FitToSprite() decodes that asset for its pixel size.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/assets/image_data.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void Image::Describe(Fields<Image>& f) {
  f.Inherit<UiElement>().Add("sprite", &Image::sprite).Add("fill", &Image::fill_);
}

void Image::SetFill(float amount) { fill_ = std::clamp(amount, 0.0f, 1.0f); }

const Asset* Image::spriteAsset() const {
  if (sprite.empty()) return nullptr;
  // Reloads only when the path has changed; a load that gave nullptr is remembered too.
  if (loadedPath_ != sprite) {
    loadedPath_ = sprite;
    spriteAsset_ = Resources::Of(world()).Load(sprite, AssetKind::Image);
  }
  return spriteAsset_;
}

void Image::SetSprite(const Asset* asset) {
  sprite = asset ? asset->path : std::string();
  // Marks the path as loaded, so spriteAsset() returns this asset without loading it again.
  loadedPath_ = sprite;
  spriteAsset_ = asset;
}

void Image::FitToSprite() {
  const Asset* asset = spriteAsset();
  if (!asset) return;
  // An image that cannot be decoded leaves the rectangle as it was.
  auto image = ImageData::Decode(asset->text);
  if (!image) return;
  UiRect* rect = object().Get<UiRect>();
  if (!rect) rect = object().Add<UiRect>();
  rect->anchorHigh = rect->anchorLow;
  rect->size = Vec2(static_cast<float>(image->width), static_cast<float>(image->height));
}

}  // namespace engine
