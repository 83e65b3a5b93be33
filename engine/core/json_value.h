#pragma once
// Typed reads of JSON values from files, one set of checks for every loader (settings, templates,
// scenes, animators, clips). A value of the wrong type or out of range throws JsonValueError with
// the value and the reason ("1e12 is out of range (0 to 31)"); the loader adds the file and the
// JSON pointer of the value and logs one line:
//   Prefab/Enemy.json: /children/2/components/0/layer: 1e12 is out of range (0 to 31)
// Numbers read as floats are finite; numbers read as integers are whole and fit the target.

#include <cstdint>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

class JsonValueError : public std::invalid_argument {
 public:
  // `value` is shown as JSON text, shortened when long.
  JsonValueError(const nlohmann::json& value, std::string_view why);
  // The same error, found at `below` (a pointer such as "/2") under the value being read.
  JsonValueError(std::string_view below, const JsonValueError& inner);
  // Where under the value being read the fault is ("" for the value itself).
  const std::string& below() const { return below_; }

 private:
  std::string below_;
};

namespace json_value {

constexpr float kMaxFloat = std::numeric_limits<float>::max();

// A short JSON text of the value for messages.
std::string Text(const nlohmann::json& value);

bool Bool(const nlohmann::json& value);
std::string String(const nlohmann::json& value);
// A whole number within [min, max]; 3.0 is whole, 2.5 and 1e12 (for an int) are not taken.
long long Integer(const nlohmann::json& value, long long min, long long max);
template <typename Int>
Int IntegerOf(const nlohmann::json& value) {
  return static_cast<Int>(Integer(value, std::numeric_limits<Int>::min(),
                                  static_cast<long long>(std::numeric_limits<Int>::max())));
}
// A finite number within [min, max].
float Number(const nlohmann::json& value, float min = -kMaxFloat, float max = kMaxFloat);
// [x, y], [x, y, z], [x, y, z, w] of finite numbers within [min, max].
Vec2 Vector2(const nlohmann::json& value, float min = -kMaxFloat, float max = kMaxFloat);
Vec3 Vector3(const nlohmann::json& value, float min = -kMaxFloat, float max = kMaxFloat);
Vec4 Vector4(const nlohmann::json& value, float min = -kMaxFloat, float max = kMaxFloat);
// Throws unless the value is an object (an array).
const nlohmann::json& Object(const nlohmann::json& value);
const nlohmann::json& Array(const nlohmann::json& value);

// "is out of range (0 to 31)", the one wording of a range fault.
std::string RangeText(double min, double max);

// JSON pointers (RFC 6901): "/children/2", with "~" and "/" in keys escaped.
std::string Pointer(std::string_view parent, std::string_view key);
std::string Pointer(std::string_view parent, size_t index);
// "file: /pointer: message", the one shape of every such error line ("file: message" at the root).
std::string Where(std::string_view file, std::string_view pointer, std::string_view message);

// Files are walked, copied and built recursively: a file whose arrays and objects nest deeper
// than this (100,000 brackets fit in 200 KB) is refused before it is parsed.
constexpr size_t kMaxNesting = 512;
// The depth of the deepest array or object in a JSON text, counted without parsing it (brackets
// inside strings do not count).
size_t NestingDepth(std::string_view text);
// "nests deeper than 512 levels" when the text does; the empty text otherwise.
std::string TooDeep(std::string_view text);

}  // namespace json_value
}  // namespace engine
