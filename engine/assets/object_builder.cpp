#include "engine/assets/object_builder.h"

#include <nlohmann/json.hpp>

#include "engine/assets/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

Vec3 ReadVec3(const Json& j, const Vec3& fallback) {
  if (j.is_number()) return Vec3(j.get<float>());
  if (!j.is_array() || j.size() != 3) return fallback;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

void ApplyTransform(SceneObject& o, const Json& node) {
  if (!node.contains("transform")) return;
  const Json& t = node["transform"];
  Transform& tr = o.transform();
  if (t.contains("position")) tr.SetLocalPosition(ReadVec3(t["position"], tr.localPosition()));
  if (t.contains("rotation")) tr.SetLocalEulerAngles(ReadVec3(t["rotation"], {0, 0, 0}));
  if (t.contains("scale")) tr.SetLocalScale(ReadVec3(t["scale"], tr.localScale()));
}

class Builder {
 public:
  Builder(World& world, std::string where)
      : world_(world),
        registry_(ComponentRegistry::Of(world)),
        resources_(Resources::Of(world)),
        where_(std::move(where)) {}

  std::unique_ptr<SceneObject> Build(const Json& node, int depth) {
    if (depth > 64) throw std::runtime_error("templates nest too deeply");
    if (node.contains("template")) return BuildNested(node, depth);
    auto o = std::make_unique<SceneObject>(node.value("name", "Object"));
    ApplyCommon(*o, node);
    for (const Json& c : node.value("components", Json::array())) AddComponent(*o, c);
    for (const Json& child : node.value("children", Json::array()))
      if (auto built = Build(child, depth + 1)) o->AppendChild(std::move(built));
    return o;
  }

  RefResolver& refs() { return refs_; }

 private:
  std::unique_ptr<SceneObject> BuildNested(const Json& node, int depth) {
    std::string path = node["template"].get<std::string>();
    const Asset* asset = resources_.Load(path, AssetKind::Template);
    if (!asset) {
      Log::Error(where_ + ": missing template " + path);
      return nullptr;
    }
    Builder inner(world_, path);
    auto o = inner.Build(*asset->json, depth + 1);
    SceneObject* root = o.get();
    inner.refs().ResolveAll([root](std::string_view p) { return root->Find(p); }, path);
    if (node.contains("name")) o->SetName(node["name"].get<std::string>());
    ApplyCommon(*o, node);
    return o;
  }

  void ApplyCommon(SceneObject& o, const Json& node) {
    if (node.contains("tag")) {
      std::string tag = node["tag"].get<std::string>();
      if (world_.settings().HasTag(tag))
        o.SetTag(tag);
      else
        Log::Error(where_ + ": unknown tag \"" + tag + "\" on " + o.name());
    }
    if (node.contains("layer")) {
      const Json& l = node["layer"];
      int index = l.is_number() ? l.get<int>() : world_.settings().LayerIndex(l.get<std::string>());
      if (index < 0 || index >= Settings::kLayerCount)
        Log::Error(where_ + ": unknown layer " + l.dump() + " on " + o.name());
      else
        o.SetLayer(index);
    }
    if (node.contains("active")) o.SetActive(node["active"].get<bool>());
    ApplyTransform(o, node);
  }

  void AddComponent(SceneObject& o, const Json& c) {
    std::string type = c.value("type", "");
    const ComponentType* t = registry_.Find(type);
    if (!t) {
      Log::Error(where_ + ": unknown component type \"" + type + "\" on " + o.name());
      return;
    }
    auto component = t->make();
    for (auto& [key, value] : c.items()) {
      if (key == "type") continue;
      if (key == "enabled") {
        component->SetEnabled(value.get<bool>());
        continue;
      }
      const FieldInfo* field = nullptr;
      for (auto& f : t->fields)
        if (f.name == key) field = &f;
      if (!field) {
        Log::Error(where_ + ": " + type + " has no field \"" + key + "\" (on " + o.name() + ")");
        continue;
      }
      try {
        field->read(*component, value, refs_);
      } catch (const std::exception& e) {
        Log::Error(where_ + ": " + type + "." + key + " on " + o.name() + ": " + e.what());
      }
    }
    o.Attach(std::move(component));
  }

  World& world_;
  ComponentRegistry& registry_;
  Resources& resources_;
  std::string where_;
  RefResolver refs_;
};

Json ObjectPart(const Json& file) {
  Json node = file;
  node.erase("kind");
  return node;
}

std::unique_ptr<SceneObject> CopyTree(const SceneObject& src, CopyMap& map,
                                      std::vector<std::pair<Component*, const Component*>>& pairs) {
  auto o = std::make_unique<SceneObject>(src.name());
  o->SetTag(src.tag());
  o->SetLayer(src.layer());
  o->SetActive(src.activeSelf());
  o->transform().SetLocalPosition(src.transform().localPosition());
  o->transform().SetLocalRotation(src.transform().localRotation());
  o->transform().SetLocalScale(src.transform().localScale());
  map.objects[&src] = o.get();
  ComponentRegistry& registry = ComponentRegistry::Of(src.world());
  for (auto& c : src.components()) {
    if (c->destroying()) continue;
    const ComponentType* t = registry.Find(std::type_index(typeid(*c)));
    if (!t) {
      Log::Error("Instantiate: " + c->TypeName() + " is not registered; not copied");
      continue;
    }
    auto copy = t->make();
    copy->SetEnabled(c->enabled());
    Component* raw = o->Attach(std::move(copy));
    map.components[c.get()] = raw;
    pairs.emplace_back(raw, c.get());
  }
  for (auto& ch : src.children()) o->AppendChild(CopyTree(*ch, map, pairs));
  return o;
}

}  // namespace

SceneObject* Instantiate(World& world, const Asset& templ, SceneObject* parent) {
  if (templ.kind != AssetKind::Template || !templ.json)
    throw std::invalid_argument("Instantiate: " + templ.path + " is not a template");
  Builder builder(world, templ.path);
  auto tree = builder.Build(ObjectPart(*templ.json), 0);
  SceneObject* root = tree.get();
  builder.refs().ResolveAll([root](std::string_view p) { return root->Find(p); }, templ.path);
  return world.Adopt(std::move(tree), parent);
}

SceneObject* Instantiate(World& world, const SceneObject& original, SceneObject* parent) {
  CopyMap map;
  std::vector<std::pair<Component*, const Component*>> pairs;
  auto tree = CopyTree(original, map, pairs);
  ComponentRegistry& registry = ComponentRegistry::Of(world);
  for (auto& [dst, src] : pairs)
    for (auto& f : registry.Find(std::type_index(typeid(*src)))->fields) f.copy(*dst, *src, map);
  return world.Adopt(std::move(tree), parent);
}

bool LoadScene(World& world, std::string_view path) {
  const Asset* asset = Resources::Of(world).Load(path, AssetKind::Scene);
  if (!asset) {
    Log::Error("LoadScene: no scene at " + std::string(path));
    return false;
  }
  world.ReplaceScenes(asset->name);
  Builder builder(world, asset->path);
  std::vector<std::unique_ptr<SceneObject>> roots;
  for (const Json& node : asset->json->value("objects", Json::array()))
    if (auto built = builder.Build(node, 0)) roots.push_back(std::move(built));
  builder.refs().ResolveAll(
      [&roots](std::string_view p) -> SceneObject* {
        while (p.starts_with('/')) p.remove_prefix(1);
        auto slash = p.find('/');
        std::string_view first = p.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? "" : p.substr(slash);
        for (auto& r : roots)
          if (r->name() == first)
            if (SceneObject* found = r->Find(rest)) return found;
        return nullptr;
      },
      asset->path);
  // Every root exists before any of them is created, so that their hooks can find each other.
  world.Adopt(std::move(roots));
  return true;
}

}  // namespace engine
