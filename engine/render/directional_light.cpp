/*
 * Keeps a light registered with its world's renderer while it is enabled, and names its settings
 * for the field description.
 */
#include "engine/render/directional_light.h"

#include "engine/core/scene_object.h"
#include "engine/render/renderer.h"

namespace engine {

void DirectionalLight::Describe(Fields<DirectionalLight>& f) {
  f.Add("color", &DirectionalLight::color)
      .Add("intensity", &DirectionalLight::intensity)
      .Add("skyAmbient", &DirectionalLight::skyAmbient)
      .Add("groundAmbient", &DirectionalLight::groundAmbient)
      .Add("shadowStrength", &DirectionalLight::shadowStrength)
      .Add("shadowSoftness", &DirectionalLight::shadowSoftness);
}

Vec3 DirectionalLight::direction() const { return glm::normalize(transform().forward()); }

void DirectionalLight::OnEnable() {
  renderer_ = &Renderer::Of(world());
  renderer_->Add(*this);
}

void DirectionalLight::OnDisable() {
  // Uses the renderer saved by OnEnable; the pointer is null if the light was never enabled, and
  // then nothing has to be removed.
  if (renderer_) renderer_->Remove(*this);
}

}  // namespace engine
