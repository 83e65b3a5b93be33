#pragma once
// AlphaGroup: an alpha that multiplies the colour alpha of every element on its object and below
// it. Groups inside groups multiply.

#include "engine/assets/fields.h"
#include "engine/core/component.h"

namespace engine {

class AlphaGroup : public Component {
 public:
  float alpha = 1;

  static void Describe(Fields<AlphaGroup>& f);
};

}  // namespace engine
