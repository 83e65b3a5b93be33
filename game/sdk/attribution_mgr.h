#pragma once
// AttributionMgr: starts the attribution service once, at boot, with the build's app token (the
// "services.attribution.appToken" setting).

#include <string>

#include "game/framework/singleton_component.h"

namespace game {

class AttributionMgr : public SingletonComponent<AttributionMgr> {
 public:
  // The attribution app token of the build; read from the settings by Init.
  static inline std::string AndroidKey;

  void Init();
  void StartAttribution(const std::string& appToken);
};

}  // namespace game
