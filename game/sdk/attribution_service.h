#pragma once
// AttributionService: the outside attribution service, as the game uses it: it is configured and
// started once, and a scene object hosts it for the life of the app.

#include <string>

#include "engine/core/enum_table.h"

namespace engine {
class SceneObject;
}

namespace game {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Info, Warn, Error, Suppress };

constexpr auto NamesOf(AttributionEnvironment) {
  return engine::MakeEnumNames<AttributionEnvironment>(
      "AttributionEnvironment", {{"sandbox", AttributionEnvironment::Sandbox},
                                 {"production", AttributionEnvironment::Production}});
}

constexpr auto NamesOf(AttributionLogLevel) {
  return engine::MakeEnumNames<AttributionLogLevel>("AttributionLogLevel",
                                                    {{"verbose", AttributionLogLevel::Verbose},
                                                     {"info", AttributionLogLevel::Info},
                                                     {"warn", AttributionLogLevel::Warn},
                                                     {"error", AttributionLogLevel::Error},
                                                     {"suppress", AttributionLogLevel::Suppress}});
}

struct AttributionConfig {
  std::string appToken;
  AttributionEnvironment environment = AttributionEnvironment::Production;
  bool allowSuppressLogLevel = false;
  AttributionLogLevel logLevel = AttributionLogLevel::Info;
  bool sendInBackground = false;
};

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  // Puts the service's host component on `host`, which then lives as long as the app.
  virtual void AttachHost(engine::SceneObject& host) = 0;
  virtual void Start(const AttributionConfig& config) = 0;
};

}  // namespace game
