#pragma once
// How event parameter values read in a report: texts, numbers and flags as themselves, an exact
// decimal as its digits, any other value by its type's name.

#include <any>
#include <nlohmann/json.hpp>

#include "game/sdk/event_params.h"

namespace game {

nlohmann::ordered_json ParamValueJson(const std::any& value);
nlohmann::ordered_json ParamsJson(const EventParams& params);

}  // namespace game
