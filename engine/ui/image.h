#pragma once
// Image: a rectangle in its colour, textured by an optional sprite (a PNG image asset), drawn
// from its left edge up to `fill` of its width.

#include <algorithm>
#include <string>

#include "engine/assets/resources.h"
#include "engine/ui/ui_element.h"

namespace engine {

class Image : public UiElement {
 public:
  std::string sprite;  // resource path of the sprite; empty: a plain rectangle

  static void Describe(Fields<Image>& f);

  float fill() const { return std::clamp(fill_, 0.0f, 1.0f); }
  // Clamped to 0..1.
  void SetFill(float amount);

  // The sprite's image asset, loaded by its path on first use; nullptr when there is none.
  const Asset* spriteAsset() const;
  // Puts a loaded sprite in place (nullptr clears it).
  void SetSprite(const Asset* asset);
  // Resizes the element's UiRect to the sprite's pixel size; nothing without a sprite.
  void FitToSprite();

 private:
  float fill_ = 1;
  mutable const Asset* spriteAsset_ = nullptr;
  mutable std::string loadedPath_;
};

}  // namespace engine
