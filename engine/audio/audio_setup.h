#pragma once
// Audio for a World: the backend it runs with and the component types of templates.

namespace engine {

class ComponentRegistry;
class World;

// DeviceAudio (the device, opened with the first sound) when the World has a window,
// SilentAudio when headless.
void InstallAudio(World& world);
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
