/*
 * Converts component field values to and from JSON, and holds back references until the objects
 * they name exist. The templates in the header see only a forward-declared Json, so they reach its
 * contents through the json_access functions defined here. A codec's Read either sets the value or
 * throws JsonValueError, and the caller in Fields::Add then restores the old value. References go
 * through Defer while a tree is being built, and ResolveAll fills them in afterwards.
 */
#include "engine/assets/fields.h"

#include <nlohmann/json.hpp>

#include "engine/core/json_value.h"
#include "engine/core/log.h"

namespace engine {

namespace jv = json_value;

namespace json_access {
bool IsArray(const Json& j) { return j.is_array(); }
size_t Size(const Json& j) { return j.size(); }
const Json& At(const Json& j, size_t i) { return j.at(i); }
bool IsString(const Json& j) { return j.is_string(); }
bool IsNumber(const Json& j) { return j.is_number(); }
std::string String(const Json& j) { return j.get<std::string>(); }
void Refuse(const Json& j, std::string_view why) { throw JsonValueError(j, why); }
long long Integer(const Json& j, long long min, long long max) { return jv::Integer(j, min, max); }
// Call it only from inside a catch block, since the bare throw re-raises the exception being
// handled. Each enclosing list adds its own index, and exceptions other than JsonValueError pass
// through unchanged.
void RethrowAt(size_t index) {
  try {
    throw;
  } catch (const JsonValueError& e) {
    throw JsonValueError(jv::Pointer("", index), e);
  }
}
void RefuseRange(const Json& j, const FieldRange& range) {
  throw JsonValueError(j, jv::RangeText(range.min, range.max));
}
}  // namespace json_access

void RefResolver::Defer(const Json& value, Assign assign) {
  if (value.is_null()) {
    // Null needs no look-up, so it is assigned at once and never counts in pending().
    assign(nullptr);
    return;
  }
  if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string())
    throw JsonValueError(value, "is not a reference {\"ref\": \"path\"} or null");
  pending_.push_back({value["ref"].get<std::string>(), std::move(assign)});
}

// The assigners from FieldCodec<Ref> hold C++ references to the fields they fill, so those fields
// must still exist at the same address when this runs.
void RefResolver::ResolveAll(const std::function<SceneObject*(std::string_view)>& find,
                             std::string_view where) {
  for (auto& p : pending_) {
    SceneObject* target = find(p.path);
    if (!target)
      Log::Error(std::string(where) + ": reference to a missing object \"" + p.path + "\"");
    // Runs for a missing target too, which leaves the field null.
    p.assign(target);
  }
  pending_.clear();
}

void FieldCodec<bool>::Read(bool& v, const Json& j, RefResolver&) { v = jv::Bool(j); }
void FieldCodec<int>::Read(int& v, const Json& j, RefResolver&) { v = jv::IntegerOf<int>(j); }
void FieldCodec<float>::Read(float& v, const Json& j, RefResolver&) { v = jv::Number(j); }
void FieldCodec<std::string>::Read(std::string& v, const Json& j, RefResolver&) {
  v = jv::String(j);
}
void FieldCodec<Vec2>::Read(Vec2& v, const Json& j, RefResolver&) { v = jv::Vector2(j); }
void FieldCodec<Vec3>::Read(Vec3& v, const Json& j, RefResolver&) { v = jv::Vector3(j); }

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void FieldCodec<Vec4>::Read(Vec4& v, const Json& j, RefResolver&) {
  // Colours may be written as "#RRGGBB" or "#RRGGBBAA".
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    bool valid = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    for (size_t i = 1; valid && i < s.size(); ++i) valid = HexDigit(s[i]) >= 0;
    if (!valid) throw JsonValueError(j, "is not a colour #RRGGBB or #RRGGBBAA");
    // The digits were checked above, so HexDigit cannot give -1 here. In "#FF8000", byte(1) reads
    // "80", which is 128 / 255, about 0.5.
    auto byte = [&](int i) {
      return static_cast<float>(HexDigit(s[1 + 2 * i]) * 16 + HexDigit(s[2 + 2 * i])) / 255.0f;
    };
    // byte(3) is evaluated only for the nine-character form, as the shorter one has no characters
    // there; its alpha is 1.
    v = {byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : 1.0f};
    return;
  }
  v = jv::Vector4(j);
}

}  // namespace engine

namespace engine {

void FieldCodec<bool>::Write(const bool& v, Json& j) { j = v; }
void FieldCodec<int>::Write(const int& v, Json& j) { j = v; }
void FieldCodec<float>::Write(const float& v, Json& j) { j = v; }
void FieldCodec<std::string>::Write(const std::string& v, Json& j) { j = v; }
void FieldCodec<Vec2>::Write(const Vec2& v, Json& j) { j = Json::array({v.x, v.y}); }
void FieldCodec<Vec3>::Write(const Vec3& v, Json& j) { j = Json::array({v.x, v.y, v.z}); }
void FieldCodec<Vec4>::Write(const Vec4& v, Json& j) { j = Json::array({v.x, v.y, v.z, v.w}); }

namespace json_access {
void SetString(Json& j, std::string_view text) { j = std::string(text); }
void SetInteger(Json& j, long long value) { j = value; }
void SetList(Json& j) { j = Json::array(); }
// The returned reference holds only until the next Append, which may move the elements, so fill
// each one first.
Json& Append(Json& list) {
  list.push_back(nullptr);
  return list.back();
}
void SetReference(Json& j, const SceneObject* object, const Component* component) {
  if (!object) {
    j = nullptr;
    return;
  }
  j = Json{{"ref", object->name()}};
  // Defer looks only at "ref", so this member just informs the reader.
  if (component) j["component"] = component->TypeName();
}
}  // namespace json_access

}  // namespace engine
