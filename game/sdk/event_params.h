#pragma once
// EventParams: the parameter table of a reported event, parameter name to value (a text, a
// 64-bit integer or any other value). It keeps the order in which entries were added, which is
// also the order a report shows them in.

#include <tsl/ordered_map.h>

#include <any>
#include <string>

namespace game {

using EventParams = tsl::ordered_map<std::string, std::any>;

}  // namespace game
