#pragma once
// DirectionalLight: the scene's one sun. It shines along its object's forward; the ambient
// colours light what the sun does not (sky from above, ground from below); shadowStrength is
// how much of the sun a shadow takes away, shadowSoftness the blur radius in shadow-map texels.

#include "engine/assets/fields.h"
#include "engine/core/component.h"

namespace engine {

class Renderer;

class DirectionalLight : public Component {
 public:
  Color color{1.0f, 0.97f, 0.92f, 1};
  float intensity = 1.0f;
  Color skyAmbient{0.52f, 0.56f, 0.62f, 1};
  Color groundAmbient{0.36f, 0.34f, 0.32f, 1};
  float shadowStrength = 0.6f;
  float shadowSoftness = 1.5f;

  static void Describe(Fields<DirectionalLight>& f);

  Vec3 direction() const;  // unit, the way the light travels

  void OnEnable() override;
  void OnDisable() override;

 private:
  Renderer* renderer_ = nullptr;
};

}  // namespace engine
