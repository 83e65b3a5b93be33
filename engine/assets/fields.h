#pragma once
// Field descriptions: each component type lists its template fields once,
//   void Bullet::Describe(Fields<Bullet>& f) { f.Add("speed", &Bullet::speed); }
// and the loader, Instantiate of a live object and the tools all use that description.
// Supported values: bool, int, float, std::string, Vec2/Vec3/Vec4, enums (number or name when the
// enum has a name table), Ref<SceneObject>, Ref<AnyComponent>, and std::vector of those.
// A value of the wrong type or out of range throws JsonValueError (engine/core/json_value.h) and
// the field keeps what it held; the loader logs the file and the JSON pointer of the value.

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/enum_table.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace engine {

using Json = nlohmann::json;

// Every codec also writes its value back as JSON (Write), in the form Read takes, for the tools
// that show and edit live objects (references are written as the name of what they point to:
// for reading, not for loading again).

// Resolves {"ref": "path"} values once the whole tree exists.
class RefResolver {
 public:
  using Assign = std::function<void(SceneObject*)>;
  void Defer(const Json& value, Assign assign);
  // Pending references, and dropping those deferred since (a field that was refused).
  size_t pending() const { return pending_.size(); }
  void Drop(size_t from) { pending_.resize(from); }
  // `find` maps a path of the file to its object; unresolved paths are logged with `where`.
  void ResolveAll(const std::function<SceneObject*(std::string_view)>& find,
                  std::string_view where);

 private:
  struct Pending {
    std::string path;
    Assign assign;
  };
  std::vector<Pending> pending_;
};

// Original → copy, for references inside a copied tree: pairs added as the copy is made, then
// sorted once (Seal) before anything is mapped.
struct CopyMap {
  std::vector<std::pair<const SceneObject*, SceneObject*>> objects;
  std::vector<std::pair<const Component*, Component*>> components;
  void Seal() {
    std::sort(objects.begin(), objects.end());
    std::sort(components.begin(), components.end());
  }
  SceneObject* Map(SceneObject* o) const { return Find(objects, o); }
  Component* Map(Component* c) const { return Find(components, c); }

 private:
  template <typename T>
  static T* Find(const std::vector<std::pair<const T*, T*>>& list, T* original) {
    auto it = std::lower_bound(list.begin(), list.end(), original,
                               [](const auto& entry, const T* o) { return entry.first < o; });
    return it != list.end() && it->first == original ? it->second : original;
  }
};

namespace json_access {
bool IsArray(const Json& j);
size_t Size(const Json& j);
const Json& At(const Json& j, size_t i);
bool IsString(const Json& j);
bool IsNumber(const Json& j);
std::string String(const Json& j);
[[noreturn]] void Refuse(const Json& j, std::string_view why);
// A whole number within [min, max] (JsonValueError otherwise).
long long Integer(const Json& j, long long min, long long max);
// An element's fault, seen from the list: "/i" before where it lies in the element.
[[noreturn]] void RethrowAt(size_t index);
// Writing (the Json type is incomplete here).
void SetString(Json& j, std::string_view text);
void SetInteger(Json& j, long long value);
void SetList(Json& j);     // an empty list
Json& Append(Json& list);  // a new null element at the end
void SetReference(Json& j, const SceneObject* object, const Component* component);
}  // namespace json_access

template <typename V>
struct FieldCodec;

// A codec that writes its value back (a type with a codec of its own may leave Write out; the
// tools then show the field without its value).
template <typename V>
concept WritableField = requires(const V& v, Json& j) {
  FieldCodec<V>::Write(v, j);
};

template <typename V>
struct FieldCodec {
  static_assert(std::is_enum_v<V>, "no codec for this field type");
  static void Read(V& v, const Json& j, RefResolver&) {
    using Number = std::underlying_type_t<V>;
    // An enum with a name table (engine/core/enum_table.h) reads member names too.
    if (json_access::IsString(j)) {
      std::optional<V> named;
      if constexpr (NamedEnum<V>) named = EnumFromName<V>(json_access::String(j));
      if (!named) json_access::Refuse(j, "is not a member");
      v = *named;
      return;
    }
    if (!json_access::IsNumber(j)) json_access::Refuse(j, "is not a member name or number");
    V number = static_cast<V>(json_access::Integer(j, std::numeric_limits<Number>::min(),
                                                   std::numeric_limits<Number>::max()));
    // With a name table, a number must be one of the members too.
    if constexpr (NamedEnum<V>) {
      if (EnumName(number).empty()) json_access::Refuse(j, "is not a member");
    }
    v = number;
  }
  static void Write(const V& v, Json& j) {
    if constexpr (NamedEnum<V>) {
      if (std::string_view name = EnumName(v); !name.empty())
        return json_access::SetString(j, name);
    }
    json_access::SetInteger(j, static_cast<long long>(v));
  }
  static void Copy(V& dst, const V& src, const CopyMap&) { dst = src; }
};

#define SR_PLAIN_CODEC(T)                                                 \
  template <>                                                             \
  struct FieldCodec<T> {                                                  \
    static void Read(T& v, const Json& j, RefResolver&);                  \
    static void Write(const T& v, Json& j);                               \
    static void Copy(T& dst, const T& src, const CopyMap&) { dst = src; } \
  };
SR_PLAIN_CODEC(bool)
SR_PLAIN_CODEC(int)
SR_PLAIN_CODEC(float)
SR_PLAIN_CODEC(std::string)
SR_PLAIN_CODEC(Vec2)
SR_PLAIN_CODEC(Vec3)
SR_PLAIN_CODEC(Vec4)
#undef SR_PLAIN_CODEC

template <typename U>
struct FieldCodec<Ref<U>> {
  static void Read(Ref<U>& v, const Json& j, RefResolver& r) {
    r.Defer(j, [&v](SceneObject* o) {
      if constexpr (std::is_same_v<U, SceneObject>) {
        v = o;
      } else {
        v = o ? o->Get<U>() : nullptr;
      }
    });
  }
  static void Write(const Ref<U>& v, Json& j) {
    if constexpr (std::is_same_v<U, SceneObject>) {
      json_access::SetReference(j, v.get(), nullptr);
    } else {
      const Component* c = v.get();
      json_access::SetReference(j, c ? &c->object() : nullptr, c);
    }
  }
  static void Copy(Ref<U>& dst, const Ref<U>& src, const CopyMap& map) {
    if constexpr (std::is_same_v<U, SceneObject>) {
      dst = map.Map(src.get());
    } else {
      dst = src ? static_cast<U*>(map.Map(static_cast<Component*>(src.get()))) : nullptr;
    }
  }
};

template <typename V>
struct FieldCodec<std::vector<V>> {
  static void Read(std::vector<V>& v, const Json& j, RefResolver& r) {
    if (!json_access::IsArray(j)) json_access::Refuse(j, "is not a list");
    v.clear();
    v.resize(json_access::Size(j));
    for (size_t i = 0; i < v.size(); ++i) {
      try {
        FieldCodec<V>::Read(v[i], json_access::At(j, i), r);
      } catch (...) {
        json_access::RethrowAt(i);
      }
    }
  }
  static void Write(const std::vector<V>& v, Json& j) requires WritableField<V> {
    json_access::SetList(j);
    for (const V& element : v) FieldCodec<V>::Write(element, json_access::Append(j));
  }
  static void Copy(std::vector<V>& dst, const std::vector<V>& src, const CopyMap& map) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldCodec<V>::Copy(dst[i], src[i], map);
  }
};

// The values a number field takes (each component, for vectors); others are refused at load.
struct FieldRange {
  double min;
  double max;
};

inline bool InRange(const FieldRange& r, int v) { return v >= r.min && v <= r.max; }
inline bool InRange(const FieldRange& r, float v) { return v >= r.min && v <= r.max; }
template <int N>
bool InRange(const FieldRange& r, const glm::vec<N, float>& v) {
  for (int i = 0; i < N; ++i)
    if (!InRange(r, v[i])) return false;
  return true;
}
template <typename V>
requires requires(const FieldRange& r, const V& v) { InRange(r, v); }
bool InRange(const FieldRange& r, const std::vector<V>& list) {
  for (const V& v : list)
    if (!InRange(r, v)) return false;
  return true;
}

namespace json_access {
[[noreturn]] void RefuseRange(const Json& j, const FieldRange& range);
}  // namespace json_access

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const Json&, RefResolver&)> read;
  std::function<void(const Component&, Json&)> write;
  std::vector<std::string> choices;  // an enum's member names, for pickers
  std::function<void(Component& dst, const Component& src, const CopyMap&)> copy;
};

template <typename T>
class Fields {
 public:
  template <typename V>
  Fields& Add(std::string name, V T::*member) {
    return Add(std::move(name), member, std::nullopt);
  }
  // A number field (or vector of numbers) whose values must lie within `range`.
  template <typename V>
  Fields& Add(std::string name, V T::*member, std::optional<FieldRange> range) {
    std::vector<std::string> choices;
    if constexpr (NamedEnum<V>) {
      for (const auto& member : EnumTable<V>::members) choices.emplace_back(member.name);
    }
    list_.push_back(FieldInfo{std::move(name),
                              [member, range](Component& c, const Json& j, RefResolver& r) {
                                (void)range;  // used for number fields only
                                // A refused value leaves the field as it was, with no reference pending into it.
                                V& field = static_cast<T&>(c).*member;
                                V before = field;
                                size_t mark = r.pending();
                                try {
                                  FieldCodec<V>::Read(field, j, r);
                                  if constexpr (requires { InRange(*range, field); }) {
                                    if (range && !InRange(*range, field))
                                      json_access::RefuseRange(j, *range);
                                  }
                                } catch (...) {
                                  r.Drop(mark);
                                  field = std::move(before);
                                  throw;
                                }
                              },
                              [member](const Component& c, Json& j) {
                                if constexpr (WritableField<V>) {
                                  FieldCodec<V>::Write(static_cast<const T&>(c).*member, j);
                                } else {
                                  (void)member;
                                  (void)c;
                                  json_access::SetString(j, "(not shown)");
                                }
                              },
                              std::move(choices),
                              [member](Component& dst, const Component& src, const CopyMap& map) {
                                FieldCodec<V>::Copy(static_cast<T&>(dst).*member,
                                                    static_cast<const T&>(src).*member, map);
                              }});
    return *this;
  }
  // Fields of a base class, described by the base's own Describe.
  template <typename B>
  Fields& Inherit() {
    Fields<B> base;
    B::Describe(base);
    for (auto& f : base.list()) list_.push_back(f);
    return *this;
  }
  const std::vector<FieldInfo>& list() const { return list_; }

 private:
  std::vector<FieldInfo> list_;
};

}  // namespace engine
