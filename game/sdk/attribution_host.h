#pragma once
// AttributionHost: the scene object that carries it keeps the attribution service company for
// the life of the app; it survives scene loads.

#include "engine/core/component.h"

namespace game {

class AttributionHost : public engine::Component {
 public:
  void OnCreate() override;
};

}  // namespace game
