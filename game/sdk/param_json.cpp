/*
 * Converts each parameter value by testing its stored type in turn, and builds an object in the
 * table's order.
 */
#include "game/sdk/param_json.h"

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "game/sdk/decimal_amount.h"

namespace game {

// std::any_cast matches the exact stored type, without conversions: an unsigned int 5 fits no case
// and reads as its type name in angle brackets.
nlohmann::ordered_json ParamValueJson(const std::any& value) {
  if (!value.has_value()) return nullptr;
  if (auto* v = std::any_cast<std::string>(&value)) return *v;
  // A null pointer reads as empty text; building a std::string from it would be undefined.
  if (auto* v = std::any_cast<const char*>(&value)) return *v ? std::string(*v) : "";
  if (auto* v = std::any_cast<int64_t>(&value)) return *v;
  if (auto* v = std::any_cast<int32_t>(&value)) return *v;
  if (auto* v = std::any_cast<double>(&value)) return *v;
  if (auto* v = std::any_cast<float>(&value)) return *v;
  if (auto* v = std::any_cast<bool>(&value)) return *v;
  if (auto* v = std::any_cast<DecimalAmount>(&value)) return v->Text();
  return "<" + engine::DemangledTypeName(value.type()) + ">";
}

nlohmann::ordered_json ParamsJson(const EventParams& params) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (auto& [name, value] : params) out[name] = ParamValueJson(value);
  return out;
}

}  // namespace game
