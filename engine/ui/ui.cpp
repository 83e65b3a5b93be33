/*
 * Hands seven UI component types to the registry it is given; UiElement, the shared base of Image
 * and Text, is not registered itself, so a new kind of element needs its own line here.
 */
#include "engine/ui/ui.h"

#include "engine/assets/component_registry.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<Canvas>();
  registry.Register<UiRect>();
  registry.Register<AlphaGroup>();
  registry.Register<Image>();
  registry.Register<Text>();
  registry.Register<Button>();
  registry.Register<EventTrigger>();
}

}  // namespace engine
