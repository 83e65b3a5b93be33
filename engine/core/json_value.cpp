/*
 * Turns parsed JSON values into C++ scalars, texts and vectors, throwing JsonValueError at the
 * first mismatch instead of returning a fallback. The error carries the value's text and the
 * reason, and vector reads add the index of the element that failed. A caller joins its own
 * pointer with that part and formats the line through Where. TooDeep works on raw text, so it can
 * run before a parser recurses into the file.
 */
#include "engine/core/json_value.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

JsonValueError::JsonValueError(const json& value, std::string_view why)
    : std::invalid_argument(json_value::Text(value) + " " + std::string(why)) {}

// The message stays that of the innermost fault while the path grows at the front: "/2" around an
// inner "/1" gives "/2/1".
JsonValueError::JsonValueError(std::string_view below, const JsonValueError& inner)
    : std::invalid_argument(inner.what()), below_(std::string(below) + inner.below()) {}

namespace json_value {
namespace {

constexpr size_t kShownLength = 60;

// 1e12 as "1e12", 0.02 as "0.02".
std::string NumberText(double n) {
  char text[32];
  // %g keeps six significant digits, so 1234567.0 shows as 1.23457e6. The loop below strips the
  // exponent's padding but leaves its last digit: "1e-07" becomes "1e-7".
  std::snprintf(text, sizeof text, "%g", n);
  std::string out = text;
  if (auto e = out.find('e'); e != std::string::npos) {
    size_t digits = e + 1;
    if (out[digits] == '+') out.erase(digits, 1);
    if (out[digits] == '-') ++digits;
    while (digits + 1 < out.size() && out[digits] == '0') out.erase(digits, 1);
  }
  return out;
}

std::string WholeRangeText(long long min, long long max) {
  return "is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")";
}

template <int N>
glm::vec<N, float> Vector(const json& value, float min, float max) {
  if (!value.is_array() || value.size() != N)
    throw JsonValueError(value, "is not a list of " + std::to_string(N) + " numbers");
  glm::vec<N, float> v;
  for (int i = 0; i < N; ++i) {
    // Number knows only the element, so its error is rethrown with the index: [1, "a", 3] fails
    // with below() equal to "/1".
    try {
      v[i] = Number(value[static_cast<size_t>(i)], min, max);
    } catch (const JsonValueError& e) {
      throw JsonValueError(Pointer("", static_cast<size_t>(i)), e);
    }
  }
  return v;
}

}  // namespace

// Bounds go through NumberText like the float values in Text, so both sides of a message read
// alike; the default float limit shows as 3.40282e38.
std::string RangeText(double min, double max) {
  return "is out of range (" + NumberText(min) + " to " + NumberText(max) + ")";
}

std::string Text(const json& value) {
  // The replace handler substitutes invalid UTF-8; the default one would throw here and hide the
  // fault being reported.
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (value.is_number_float()) text = NumberText(value.get<double>());
  // The dots count towards the limit: 57 bytes of text plus three.
  if (text.size() > kShownLength) text = text.substr(0, kShownLength - 3) + "...";
  return text;
}

bool Bool(const json& value) {
  if (!value.is_boolean()) throw JsonValueError(value, "is not true or false");
  return value.get<bool>();
}

std::string String(const json& value) {
  if (!value.is_string()) throw JsonValueError(value, "is not a text");
  return value.get<std::string>();
}

long long Integer(const json& value, long long min, long long max) {
  if (!value.is_number()) throw JsonValueError(value, "is not a whole number");
  // Must come before the signed branch, since is_number_integer is true for unsigned values too.
  // Comparing as uint64_t keeps a value above the long long range from wrapping to a negative one,
  // and testing max < 0 first keeps a negative max from becoming a huge bound.
  if (value.is_number_unsigned()) {
    uint64_t n = value.get<uint64_t>();
    if (max < 0 || n > static_cast<uint64_t>(max))
      throw JsonValueError(value, WholeRangeText(min, max));
    return static_cast<long long>(n);
  }
  if (value.is_number_integer()) {
    long long n = value.get<long long>();
    if (n < min || n > max) throw JsonValueError(value, WholeRangeText(min, max));
    return n;
  }
  // (double)max + 1 is exact for small ranges and 2^63 for the largest, so the cast cannot overflow.
  double d = value.get<double>();
  if (!(d >= static_cast<double>(min) && d < static_cast<double>(max) + 1.0))
    throw JsonValueError(value, WholeRangeText(min, max));
  // Range is tested before wholeness. With a max of 31, 31.5 passes the range test (below 32) and
  // is refused here, while 3.0 is returned as 3.
  if (d != std::floor(d)) throw JsonValueError(value, "is not a whole number");
  return static_cast<long long>(d);
}

float Number(const json& value, float min, float max) {
  if (!value.is_number()) throw JsonValueError(value, "is not a number");
  double d = value.get<double>();
  // Compared as double before narrowing, so 1e39 is refused rather than turned into an infinite
  // float. The negated form also refuses NaN, for which both comparisons are false.
  if (!(d >= min && d <= max)) throw JsonValueError(value, RangeText(min, max));
  return static_cast<float>(d);
}

Vec2 Vector2(const json& value, float min, float max) { return Vector<2>(value, min, max); }
Vec3 Vector3(const json& value, float min, float max) { return Vector<3>(value, min, max); }
Vec4 Vector4(const json& value, float min, float max) { return Vector<4>(value, min, max); }

// Returns the argument itself, so the reference lasts only as long as the caller's value.
const json& Object(const json& value) {
  if (!value.is_object()) throw JsonValueError(value, "is not an object");
  return value;
}

const json& Array(const json& value) {
  if (!value.is_array()) throw JsonValueError(value, "is not a list");
  return value;
}

std::string Pointer(std::string_view parent, std::string_view key) {
  std::string out(parent);
  out += '/';
  // One pass over the key, so the "~" of an inserted escape is not escaped again: "a/b~c" becomes
  // "/a~1b~0c".
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string Pointer(std::string_view parent, size_t index) {
  return std::string(parent) + "/" + std::to_string(index);
}

std::string Where(std::string_view file, std::string_view pointer, std::string_view message) {
  std::string out(file);
  out += ": ";
  if (!pointer.empty()) {
    out += pointer;
    out += ": ";
  }
  out += message;
  return out;
}

// Scans once, tracking only strings and brackets: {"a":[1,"]"]} gives 2, as the quoted bracket is
// skipped. Bracket kinds are not matched against each other; malformed text is left to the parser.
size_t NestingDepth(std::string_view text) {
  size_t depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

std::string TooDeep(std::string_view text) {
  // A depth of exactly kMaxNesting still passes.
  if (NestingDepth(text) <= kMaxNesting) return "";
  return "nests deeper than " + std::to_string(kMaxNesting) + " levels";
}

}  // namespace json_value
}  // namespace engine
