#pragma once
// UiElement: the base of what a canvas draws (images and texts): a colour and whether the
// element takes pointer hits. A hit needs an active, enabled element whose box holds the point;
// colour and alpha do not matter, so a clear image still catches touches.

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class UiElement : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool acceptsHits = true;

  static void Describe(Fields<UiElement>& f);
};

}  // namespace engine
