/*
 * Passes a click on to the listeners only while the button is clickable and live.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::Describe(Fields<Button>& f) { f.Add("clickable", &Button::clickable); }

void Button::Click() {
  if (!clickable || !isActiveAndEnabled()) return;
  clicks_.Invoke();
}

}  // namespace engine
