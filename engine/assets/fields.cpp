#include "engine/assets/fields.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

namespace json_access {
bool IsArray(const Json& j) { return j.is_array(); }
size_t Size(const Json& j) { return j.size(); }
const Json& At(const Json& j, size_t i) { return j.at(i); }
bool IsString(const Json& j) { return j.is_string(); }
std::string String(const Json& j) { return j.get<std::string>(); }
long long Integer(const Json& j) { return j.get<long long>(); }
}  // namespace json_access

void RefResolver::Defer(const Json& value, Assign assign) {
  if (value.is_null()) {
    assign(nullptr);
    return;
  }
  if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string())
    throw std::invalid_argument("a reference must be {\"ref\": \"path\"} or null");
  pending_.push_back({value["ref"].get<std::string>(), std::move(assign)});
}

void RefResolver::ResolveAll(const std::function<SceneObject*(std::string_view)>& find,
                             std::string_view where) {
  for (auto& p : pending_) {
    SceneObject* target = find(p.path);
    if (!target) Log::Error(std::string(where) + ": reference to a missing object \"" + p.path + "\"");
    p.assign(target);
  }
  pending_.clear();
}

void FieldCodec<bool>::Read(bool& v, const Json& j, RefResolver&) { v = j.get<bool>(); }
void FieldCodec<int>::Read(int& v, const Json& j, RefResolver&) { v = j.get<int>(); }
void FieldCodec<float>::Read(float& v, const Json& j, RefResolver&) { v = j.get<float>(); }
void FieldCodec<std::string>::Read(std::string& v, const Json& j, RefResolver&) {
  v = j.get<std::string>();
}

namespace {
template <typename V, int N>
void ReadVector(V& v, const Json& j) {
  if (!j.is_array() || j.size() != N)
    throw std::invalid_argument("expected an array of " + std::to_string(N) + " numbers");
  for (int i = 0; i < N; ++i) v[i] = j[i].get<float>();
}
}  // namespace

void FieldCodec<Vec2>::Read(Vec2& v, const Json& j, RefResolver&) { ReadVector<Vec2, 2>(v, j); }
void FieldCodec<Vec3>::Read(Vec3& v, const Json& j, RefResolver&) { ReadVector<Vec3, 3>(v, j); }
void FieldCodec<Vec4>::Read(Vec4& v, const Json& j, RefResolver&) {
  // Colours may be written as "#RRGGBB" or "#RRGGBBAA".
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s.size() != 7 && s.size() != 9) throw std::invalid_argument("bad colour " + s);
    auto byte = [&](int i) { return std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16) / 255.0f; };
    v = {byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : 1.0f};
    return;
  }
  ReadVector<Vec4, 4>(v, j);
}

}  // namespace engine
