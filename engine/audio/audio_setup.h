#pragma once
// Audio for a World: the backend it runs with and the component types of templates.

namespace engine {

class ComponentRegistry;
class World;

// DeviceAudio when the World has a window (the device opens with the first sound; in a
// browser at once, for the page to resume it at the first touch), SilentAudio when headless.
void InstallAudio(World& world);
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
