#pragma once
// Choosing the renderer for a World, and the render components for templates and scenes.

namespace engine {

class ComponentRegistry;
class World;

// Headless: a NullRenderer. Otherwise an SdlWindow of the options' size with a GlesRenderer;
// throws WindowError or RenderError (one line each) when that cannot be had. The "render"
// section of settings.json may set "msaa" (samples), "shadowMapSize", "vsync" and "font".
void InstallRenderer(World& world);
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
