/*
 * Describes the two fields that Text's Describe takes over through Inherit.
 */
#include "engine/ui/ui_element.h"

namespace engine {

void UiElement::Describe(Fields<UiElement>& f) {
  f.Add("color", &UiElement::color).Add("acceptsHits", &UiElement::acceptsHits);
}

}  // namespace engine
