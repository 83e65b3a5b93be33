#pragma once
// Resources: the resource folder. A path without extension ("ui/Win_MainWindow") names an asset;
// its kind comes from the file: .json with a top-level "kind" (template, scene, or a module's own
// kind), .txt text, .wav/.ogg sound clip, .png image. Loaded assets are kept for the run.

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enum_table.h"
#include "engine/core/world_system.h"

namespace engine {

class World;

enum class AssetKind { Text, Template, Scene, Data, Sound, Image };

constexpr auto NamesOf(AssetKind) {
  return MakeEnumNames<AssetKind>("AssetKind", {{"text", AssetKind::Text},
                                                {"template", AssetKind::Template},
                                                {"scene", AssetKind::Scene},
                                                {"data", AssetKind::Data},
                                                {"sound", AssetKind::Sound},
                                                {"image", AssetKind::Image}});
}

constexpr std::string_view AssetKindName(AssetKind kind) { return EnumName(kind); }

struct Asset {
  AssetKind kind = AssetKind::Text;
  std::string path;      // resource path, no extension
  std::string name;      // file name without extension
  std::string file;      // full file path
  std::string text;      // file contents (text, JSON text, or raw bytes for clips and images)
  std::string dataKind;  // the "kind" of a JSON asset
  std::shared_ptr<const nlohmann::json> json;  // parsed JSON assets
  // A module's decoded form (a sound buffer, a texture), made on first use.
  mutable std::shared_ptr<void> decoded;
};

class Resources : public WorldSystem {
 public:
  // Folders searched in order; the first holds the shipped assets, later ones generated assets.
  explicit Resources(std::vector<std::string> roots);
  // The World's resources, installed on first use from its options.
  static Resources& Of(World& world);

  // The asset at the path, or nullptr when no file of a known kind is there.
  const Asset* Load(std::string_view path);
  // The same, but nullptr when the asset is of another kind.
  const Asset* Load(std::string_view path, AssetKind kind);
  const std::vector<std::string>& roots() const { return roots_; }

  // Reads the asset at the path again, after its file was edited: the new asset replaces the
  // kept one and is returned. Assets handed out before stay valid with their old contents. When
  // the file is gone, unreadable or refused (JSON that is no object), the kept asset stays, the
  // reason is logged and nullptr is returned.
  const Asset* Reload(std::string_view path);
  // Assets read again so far: what was made from loaded assets before may be stale since.
  size_t reloads() const { return reloads_; }

  // True the first time `fault` is reported in this World, false after: a fault of a shared
  // file (a tag the settings lack) is one line, however many objects meet it.
  bool FirstReport(const std::string& fault) { return reported_.insert(fault).second; }

 private:
  std::unique_ptr<Asset> Read(const std::string& path);

  std::vector<std::string> roots_;
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> cache_;
  std::vector<std::unique_ptr<Asset>> replaced_;  // still pointed to by whoever loaded them
  std::set<std::string> reported_;
  size_t reloads_ = 0;
};

}  // namespace engine
