#pragma once
// Audio for a World: the backend it runs with and the component types of templates.

namespace engine {

class ComponentRegistry;
class World;

// SdlMixerAudio when the World has a window and a device opens, SilentAudio otherwise.
void InstallAudio(World& world);
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
