#include "engine/assets/object_builder.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>

#include "engine/assets/component_registry.h"
#include "engine/core/json_value.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

namespace jv = json_value;

// Deeper nesting is taken for a fault in the file (or a cycle the names did not show).
constexpr int kMaxDepth = 64;
// Positions, angles and scales beyond this are faults in the file, not places in a level.
constexpr float kMaxPlacement = 1e6f;

// The file name of an asset as its errors name it: "Prefab/Enemy.json".
std::string FileName(const Asset& asset) {
  auto dot = asset.file.rfind('.');
  return asset.path + (dot == std::string::npos ? "" : asset.file.substr(dot));
}

// A single number fills all three axes, so "scale": 2 reads as (2, 2, 2); anything else has to
// read as a vector within the same limits.
Vec3 ReadPlacement(const Json& j) {
  if (j.is_number()) return Vec3(jv::Number(j, -kMaxPlacement, kMaxPlacement));
  return jv::Vector3(j, -kMaxPlacement, kMaxPlacement);
}

// One build (a template instantiated, a scene loaded): the templates being built, outermost
// first (a template that places one of them is a cycle), and the objects built so far. Templates
// that each place the next twice double the count at every level, which the depth cap alone
// lets grow to 2^64: the count is bounded too, to 100,000 objects and one more for every eight
// bytes of the files the build reads (each once). So a few small files that multiply stop near
// 100,000, while a level whose files place ten thousand figures one by one is built whole.
constexpr size_t kMaxObjects = 100000;
constexpr size_t kBytesPerObject = 8;
struct TemplateStack {
  std::vector<std::string> templates;
  size_t objects = 0;
  size_t bound = kMaxObjects;
  std::vector<const Asset*> read;  // the files counted towards the bound
  std::vector<const Asset*> used;  // every template placed so far, once per placement
  bool full = false;               // the bound was reached, and said so once: no more placements
  bool tooDeep = false;  // an object nested past the depth cap was left out, and said so once

  void Reads(const Asset& file) {
    used.push_back(&file);
    if (std::find(read.begin(), read.end(), &file) != read.end()) return;
    read.push_back(&file);
    bound += file.text.size() / kBytesPerObject;
  }
  // Counting anew, for another root of a scene (read from `file`).
  void StartRoot(const Asset& file) {
    objects = 0;
    full = false;
    read.clear();
    bound = kMaxObjects;
    Reads(file);
  }
};

// Where a value stands in its file: a chain of member names and list positions up to the root,
// spelled out as a JSON pointer ("/objects/3/components/0") only for an error line.
struct At {
  // Points at the parent's At, which must outlive this one; null marks the root. Nothing is
  // allocated on the way down, so text is built only when an error asks for it.
  const At* up = nullptr;
  std::string_view key;  // a member's name, unless `listed`
  size_t index = 0;      // a list position, when `listed`
  bool listed = false;

  At Member(std::string_view name) const { return At{this, name, 0, false}; }
  At Item(size_t i) const { return At{this, {}, i, true}; }
  std::string Text() const {
    // The recursion runs up to the root, whose text is empty, and each level adds its part on the
    // way back: "", "/components", "/components/0".
    if (!up) return "";
    std::string parent = up->Text();
    return listed ? jv::Pointer(parent, index) : jv::Pointer(parent, key);
  }
};

// A copied component, its original and its type.
struct CopiedComponent {
  Component* copy;
  const Component* original;
  const ComponentType* type;
};

std::unique_ptr<SceneObject> CopyTree(const SceneObject& src, ComponentRegistry& registry,
                                      CopyMap& map, std::vector<CopiedComponent>& copied);

// A copy of a tree with every described field; references inside the tree point into the copy.
std::unique_ptr<SceneObject> CopyWithFields(const SceneObject& original,
                                            ComponentRegistry& registry) {
  CopyMap map;
  std::vector<CopiedComponent> copied;
  auto tree = CopyTree(original, registry, map, copied);
  map.Seal();
  for (const CopiedComponent& c : copied)
    for (auto& f : c.type->fields) f.copy(*c.copy, *c.original, map);
  return tree;
}

int Height(const SceneObject& o) {
  int h = 0;
  for (auto& ch : o.children()) h = std::max(h, 1 + Height(*ch));
  return h;
}

// Templates placed again and again (a level's enemies, the pool's bullets) are read from their
// files twice: later placements copy the second build field by field, as Instantiate copies a
// live object, which makes the same objects for a fraction of the work (a template placed once,
// a level's own, is not copied for nothing). A build is kept only when it logged nothing, and copied only where a build would log nothing either (within the depth cap
// and the object bound) and would read the same: the settings' tags and layers, the registered
// types and the loaded assets as they were when it was kept.
class KeptBuilds : public WorldSystem {
 public:
  struct Kept {
    std::unique_ptr<SceneObject> tree;  // inert, in no scene; none after the first build
    size_t objects = 0;
    int height = 0;                   // levels below the root
    std::vector<const Asset*> files;  // the templates its build read, itself among them
    size_t typeChanges = 0;
    size_t reloads = 0;
    std::vector<std::string> tags;
    std::vector<std::string> layers;
  };

  static KeptBuilds& Of(World& world) {
    if (auto* k = world.System<KeptBuilds>()) return *k;
    return *world.Install(std::make_unique<KeptBuilds>());
  }

  static std::vector<std::string> Layers(const Settings& settings) {
    std::vector<std::string> names;
    names.reserve(Settings::kLayerCount);
    for (int i = 0; i < Settings::kLayerCount; ++i) names.push_back(settings.LayerName(i));
    return names;
  }

  // Still what a build would give: the same types, assets, tags and layers.
  static bool Current(const Kept& k, const ComponentRegistry& registry, const Resources& resources,
                      const Settings& settings) {
    if (k.typeChanges != registry.changes() || k.reloads != resources.reloads() ||
        k.tags != settings.tags())
      return false;
    for (int i = 0; i < Settings::kLayerCount; ++i)
      if (k.layers[static_cast<size_t>(i)] != settings.LayerName(i)) return false;
    return true;
  }

  std::unordered_map<const Asset*, Kept> builds;
};

class Builder {
 public:
  Builder(World& world, std::string where, TemplateStack& stack)
      : world_(world),
        registry_(ComponentRegistry::Of(world)),
        resources_(Resources::Of(world)),
        where_(std::move(where)),
        stack_(stack) {}

  // The object at `at` (a JSON pointer in the file), or nullptr after one error line when the
  // node is not an object, nests too deep or places a template that cannot be built.
  std::unique_ptr<SceneObject> Build(const Json& node, int depth, const At& at) {
    if (!node.is_object()) {
      Error(at, jv::Text(node) + " is not an object; it is left out");
      return nullptr;
    }
    if (depth > kMaxDepth) {
      // One line per build: templates that multiply reach the cap on every branch.
      if (!stack_.tooDeep)
        Error(at,
              "objects nest deeper than " + std::to_string(kMaxDepth) + "; this one is left out");
      stack_.tooDeep = true;
      ++stack_.objects;
      return nullptr;
    }
    // Past the bound no template is placed any more: placements are what multiply, while the
    // objects the files spell out are as many as their text holds, and the rest of a scene
    // (its boot object among them) is still built.
    if (Has(node, "template")) return stack_.full ? nullptr : BuildNested(node, depth, at);
    if (++stack_.objects > stack_.bound && !stack_.full) {
      stack_.full = true;
      Error(at, "the file builds more than " + std::to_string(stack_.bound) +
                    " objects; the templates placed from here on are left out");
    }
    std::string name = "Object";
    Read(node, "name", at, [&](const Json& v) { name = jv::String(v); });
    auto o = std::make_unique<SceneObject>(name);
    ApplyCommon(*o, node, at);
    EachOf(node, "components", at, [&](const Json& c, const At& cat) { AddComponent(*o, c, cat); });
    EachOf(node, "children", at, [&](const Json& child, const At& cat) {
      if (auto built = Build(child, depth + 1, cat)) o->AppendChild(std::move(built));
    });
    return o;
  }

  RefResolver& refs() { return refs_; }

  // A template's tree, its references resolved, as built from its file with its root at `depth`:
  // a copy of a kept build where one serves, else a build (kept when it logged nothing).
  std::unique_ptr<SceneObject> BuildTemplate(const Asset& asset, int depth) {
    KeptBuilds& kept = KeptBuilds::Of(world_);
    auto it = kept.builds.find(&asset);
    if (it != kept.builds.end() && it->second.tree) {
      const KeptBuilds::Kept& k = it->second;
      // Within the bound as it stands (the files the build reads would only raise it).
      bool fits = depth + k.height <= kMaxDepth && !stack_.full &&
                  stack_.objects + k.objects <= stack_.bound;
      if (fits && KeptBuilds::Current(k, registry_, resources_, world_.settings())) {
        for (const Asset* file : k.files) stack_.Reads(*file);
        stack_.objects += k.objects;
        return CopyWithFields(*k.tree, registry_);
      }
    }
    size_t usedBefore = stack_.used.size();
    stack_.Reads(asset);
    uint64_t logged = Log::Written();
    size_t objectsBefore = stack_.objects;
    Builder inner(world_, FileName(asset), stack_);
    auto o = inner.Build(*asset.json, depth, At{});
    if (!o) return nullptr;
    SceneObject* root = o.get();
    inner.refs().ResolveAll([root](std::string_view p) { return root->Find(p); }, inner.where_);
    if (Log::Written() == logged && !stack_.full) {
      KeptBuilds::Kept k;
      if (it != kept.builds.end()) {  // built before: copied from now on
        k.tree = CopyWithFields(*o, registry_);
        k.objects = stack_.objects - objectsBefore;
        k.height = Height(*o);
        k.files.assign(stack_.used.begin() + static_cast<long>(usedBefore), stack_.used.end());
        std::sort(k.files.begin(), k.files.end());
        k.files.erase(std::unique(k.files.begin(), k.files.end()), k.files.end());
      }
      k.typeChanges = registry_.changes();
      k.reloads = resources_.reloads();
      k.tags = world_.settings().tags();
      k.layers = KeptBuilds::Layers(world_.settings());
      kept.builds.insert_or_assign(&asset, std::move(k));
    }
    return o;
  }

 private:
  void Error(const At& at, const std::string& message) const { Error(at.Text(), message); }
  void Error(const std::string& pointer, const std::string& message) const {
    Log::Error(jv::Where(where_, pointer, message));
  }

  // node[key], or nullptr when the node has no such member (one search of the node's members).
  static const Json* Member(const Json& node, const char* key) {
    if (!node.is_object()) return nullptr;
    auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
  }
  static bool Has(const Json& node, const char* key) { return Member(node, key) != nullptr; }

  // Reads node[key] when present; a refused value is one error line and is skipped.
  template <typename F>
  bool Read(const Json& node, const char* key, const At& at, F read) const {
    const Json* value = Member(node, key);
    if (!value) return false;
    try {
      read(*value);
      return true;
    } catch (const JsonValueError& e) {
      Error(at.Member(key).Text() + e.below(), std::string(e.what()) + "; it is ignored");
      return false;
    }
  }

  template <typename F>
  void EachOf(const Json& node, const char* key, const At& at, F each) const {
    const Json* found = Member(node, key);
    if (!found) return;
    const Json& list = *found;
    At here = at.Member(key);
    if (!list.is_array()) {
      Error(here, jv::Text(list) + " is not a list; it is ignored");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) each(list[i], here.Item(i));
  }

  std::unique_ptr<SceneObject> BuildNested(const Json& node, int depth, const At& at) {
    std::string path;
    if (!Read(node, "template", at, [&](const Json& v) { path = jv::String(v); })) return nullptr;
    At here = at.Member("template");
    if (std::find(stack_.templates.begin(), stack_.templates.end(), path) !=
        stack_.templates.end()) {
      std::string chain;
      for (const std::string& p : stack_.templates) chain += p + " > ";
      Error(here, "\"" + path + "\" places itself (" + chain + path + "); it is left out");
      return nullptr;
    }
    const Asset* asset = resources_.Load(path, AssetKind::Template);
    if (!asset) {
      Error(here, "missing template " + path + "; it is left out");
      return nullptr;
    }
    stack_.templates.push_back(path);
    auto o = BuildTemplate(*asset, depth + 1);
    stack_.templates.pop_back();
    if (!o) return nullptr;
    Read(node, "name", at, [&](const Json& v) { o->SetName(jv::String(v)); });
    ApplyCommon(*o, node, at);
    return o;
  }

  // A tag or layer the settings lack (a bad list in settings.json) is named once per file and
  // name for the World's life, not at every wall, bullet and crate that uses it.
  bool FirstOf(const std::string& what) { return resources_.FirstReport(where_ + " " + what); }

  void ApplyCommon(SceneObject& o, const Json& node, const At& at) {
    Read(node, "tag", at, [&](const Json& v) {
      std::string tag = jv::String(v);
      if (!world_.settings().HasTag(tag)) {
        if (!FirstOf("tag " + tag)) return;
        throw JsonValueError(v, "is not a tag of the settings");
      }
      o.SetTag(tag);
    });
    Read(node, "layer", at, [&](const Json& v) {
      int index = 0;
      if (v.is_string()) {
        index = world_.settings().LayerIndex(v.get<std::string>());
        if (index < 0 && !FirstOf("layer " + v.get<std::string>())) return;
        if (index < 0) throw JsonValueError(v, "is not a layer of the settings");
      } else {
        index = static_cast<int>(jv::Integer(v, 0, Settings::kLayerCount - 1));
      }
      o.SetLayer(index);
    });
    Read(node, "active", at, [&](const Json& v) { o.SetActive(jv::Bool(v)); });
    Read(node, "transform", at, [&](const Json& t) { jv::Object(t); });
    const Json* transform = Member(node, "transform");
    if (!transform || !transform->is_object()) return;
    const Json& t = *transform;
    At tat = at.Member("transform");
    Transform& tr = o.transform();
    Read(t, "position", tat, [&](const Json& v) { tr.SetLocalPosition(ReadPlacement(v)); });
    Read(t, "rotation", tat, [&](const Json& v) { tr.SetLocalEulerAngles(ReadPlacement(v)); });
    Read(t, "scale", tat, [&](const Json& v) { tr.SetLocalScale(ReadPlacement(v)); });
  }

  void AddComponent(SceneObject& o, const Json& c, const At& at) {
    if (!c.is_object()) {
      Error(at, jv::Text(c) + " is not a component; it is left out");
      return;
    }
    std::string type;
    if (!Has(c, "type")) {
      Error(at, "a component without a \"type\" is left out (on " + o.name() + ")");
      return;
    }
    if (!Read(c, "type", at, [&](const Json& v) { type = jv::String(v); })) return;
    const ComponentType* t = registry_.Find(type);
    if (!t) {
      Error(at.Member("type"),
            "unknown component type \"" + type + "\" on " + o.name() + "; it is left out");
      return;
    }
    auto component = t->make();
    for (auto& [key, value] : c.items()) {
      if (key == "type") continue;
      At here = at.Member(key);
      if (key == "enabled") {
        try {
          component->SetEnabled(jv::Bool(value));
        } catch (const JsonValueError& e) {
          Error(here.Text() + e.below(), std::string(e.what()) + "; it is ignored");
        }
        continue;
      }
      const FieldInfo* field = nullptr;
      for (auto& f : t->fields)
        if (f.name == key) field = &f;
      if (!field) {
        Error(here, type + " has no field \"" + key + "\" (on " + o.name() + ")");
        continue;
      }
      try {
        field->read(*component, value, refs_);
      } catch (const JsonValueError& e) {
        Error(here.Text() + e.below(), std::string(e.what()) + "; " + type + "." + key + " on " +
                                           o.name() + " keeps its default");
      } catch (const std::exception& e) {
        Error(here, std::string(e.what()) + "; " + type + "." + key + " on " + o.name() +
                        " keeps its default");
      }
    }
    o.Attach(std::move(component));
  }

  World& world_;
  ComponentRegistry& registry_;
  Resources& resources_;
  std::string where_;
  TemplateStack& stack_;
  RefResolver refs_;
};

std::unique_ptr<SceneObject> CopyTree(const SceneObject& src, ComponentRegistry& registry,
                                      CopyMap& map, std::vector<CopiedComponent>& copied) {
  auto o = std::make_unique<SceneObject>(src.name());
  o->SetTag(src.tag());
  o->SetLayer(src.layer());
  o->SetActive(src.activeSelf());
  o->transform().SetLocalPosition(src.transform().localPosition());
  o->transform().SetLocalRotation(src.transform().localRotation());
  o->transform().SetLocalScale(src.transform().localScale());
  map.objects.emplace_back(&src, o.get());
  for (auto& c : src.components()) {
    if (c->destroying()) continue;
    const Component& original = *c;
    const ComponentType* t = registry.Find(std::type_index(typeid(original)));
    if (!t) {
      Log::Error("Instantiate: " + c->TypeName() + " is not registered; not copied");
      continue;
    }
    auto copy = t->make();
    copy->SetEnabled(c->enabled());
    Component* raw = o->Attach(std::move(copy));
    map.components.emplace_back(c.get(), raw);
    copied.push_back({raw, c.get(), t});
  }
  for (auto& ch : src.children()) o->AppendChild(CopyTree(*ch, registry, map, copied));
  return o;
}

}  // namespace

SceneObject* Instantiate(World& world, const Asset& templ, SceneObject* parent) {
  if (templ.kind != AssetKind::Template || !templ.json)
    throw std::invalid_argument("Instantiate: " + templ.path + " is not a template");
  TemplateStack stack{{templ.path}};
  std::string where = FileName(templ);
  std::unique_ptr<SceneObject> tree;
  {
    // A file of a thousand faulty values is one fault: its first lines show, the rest are counted.
    LogLimit limit(where);
    Builder builder(world, where, stack);
    tree = builder.BuildTemplate(templ, 0);
    // A template whose root cannot be built still gives an object, as a missing one gives
    // nothing worse than an empty place.
    if (!tree) tree = std::make_unique<SceneObject>(templ.name);
  }
  return world.Adopt(std::move(tree), parent);
}

SceneObject* Instantiate(World& world, const SceneObject& original, SceneObject* parent) {
  return world.Adopt(CopyWithFields(original, ComponentRegistry::Of(world)), parent);
}

bool LoadScene(World& world, std::string_view path) {
  const Asset* asset = Resources::Of(world).Load(path, AssetKind::Scene);
  if (!asset) {
    Log::Error("LoadScene: no scene at " + std::string(path));
    return false;
  }
  world.ReplaceScenes(asset->name);
  TemplateStack stack;
  std::string where = FileName(*asset);
  std::optional<LogLimit> limit(std::in_place, where);  // until the roots are built
  Builder builder(world, where, stack);
  std::vector<std::unique_ptr<SceneObject>> roots;
  const Json& objects =
      asset->json->contains("objects") ? (*asset->json)["objects"] : Json::array();
  if (!objects.is_array())
    Log::Error(
        jv::Where(where, "/objects", jv::Text(objects) + " is not a list; the scene is empty"));
  const At file;
  const At list = file.Member("objects");
  for (size_t i = 0; objects.is_array() && i < objects.size(); ++i) {
    // Each root object of a scene has the bound to itself: one that multiplies does not cost the
    // scene its other roots (the UI root, the boot).
    stack.StartRoot(*asset);
    if (auto built = builder.Build(objects[i], 0, list.Item(i))) roots.push_back(std::move(built));
  }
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
      where);
  limit.reset();
  // Every root exists before any of them is created, so that their hooks can find each other.
  world.Adopt(std::move(roots));
  return true;
}

}  // namespace engine
