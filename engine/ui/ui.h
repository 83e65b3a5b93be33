#pragma once
// The UI toolkit: canvases of rectangles drawn over the 3D view, and pointer input routed to them.
//
//   Canvas         a UI tree's root: screen space at a reference resolution, or world space
//   UiRect         anchors, pivot, position and size inside the parent's rectangle (UiBox)
//   AlphaGroup     alpha over a subtree
//   UiElement      colour and hit flag of what is drawn: Image (sprite, fill) and Text (markup)
//   Button         click listeners
//   EventTrigger   listeners per pointer event type (down, up, drag, click)
//   Listener       the core's Delegate: (object, method) identity, and lists of them
//   UiSystem       screen size, canvases in drawing order, layout walk, the draw list
//   PointerRouter  the platform's presses, drags and releases to the elements under them
//   InputScript    input played from a file (--input), recordings included
//   InputRecorder  what the player does, written as such a file (--record)
//
// RegisterUiComponents makes the components buildable from templates and scenes.

namespace engine {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
