/*
 * Turns extensionless paths into assets by searching the root folders, reading the first matching
 * file and classifying it by extension and, for JSON, by its "kind". Load answers from the cache
 * and calls Read on a miss; a failed read is not cached, so a later Load tries again. Reload swaps
 * in a fresh asset and moves the old one to `replaced_`, because callers hold raw pointers to it.
 */
#include "engine/assets/resources.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/json_value.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

struct Extension {
  const char* ext;
  AssetKind kind;
};
// The order decides when one folder has several files of the same name: x.json hides x.png.
constexpr Extension kExtensions[] = {{".json", AssetKind::Data},
                                     {".txt", AssetKind::Text},
                                     {".wav", AssetKind::Sound},
                                     {".ogg", AssetKind::Sound},
                                     {".png", AssetKind::Image}};

// Binary mode keeps the bytes of sounds and images unchanged.
bool ReadFile(const fs::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Paths stay inside the resource folder: no absolute paths, no "..".
bool SafeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  // Compares whole path parts, so "ui/../x" is refused while "a..b" passes.
  for (const auto& part : fs::path(path))
    if (part == "..") return false;
  return true;
}

}  // namespace

Resources::Resources(std::vector<std::string> roots) : roots_(std::move(roots)) {}

Resources& Resources::Of(World& world) {
  // The options are read only when the system is first installed; the assets folder goes in front
  // of the extra ones and is searched first.
  if (auto* r = world.System<Resources>()) return *r;
  std::vector<std::string> roots;
  if (!world.options().assetsDir.empty()) roots.push_back(world.options().assetsDir);
  for (auto& extra : world.options().extraAssetDirs) roots.push_back(extra);
  return *world.Install(std::make_unique<Resources>(std::move(roots)));
}

const Asset* Resources::Load(std::string_view path) {
  auto it = cache_.find(path);
  if (it != cache_.end()) return it->second.get();
  if (!SafeRelative(path)) return nullptr;
  auto asset = Read(std::string(path));
  if (!asset) return nullptr;
  // Taken before the move; the asset stays at its heap address however the map grows.
  const Asset* raw = asset.get();
  cache_.emplace(std::string(path), std::move(asset));
  return raw;
}

const Asset* Resources::Reload(std::string_view path) {
  std::unique_ptr<Asset> fresh = SafeRelative(path) ? Read(std::string(path)) : nullptr;
  if (!fresh) {
    Log::Error("resources: " + std::string(path) + " cannot be read again; the loaded one stays");
    return nullptr;
  }
  const Asset* raw = fresh.get();
  // Counts a successful read even when the path was not loaded before.
  ++reloads_;
  auto it = cache_.find(path);
  if (it == cache_.end()) {
    cache_.emplace(std::string(path), std::move(fresh));
  } else {
    replaced_.push_back(std::move(it->second));
    it->second = std::move(fresh);
  }
  return raw;
}

const Asset* Resources::Load(std::string_view path, AssetKind kind) {
  // An asset of the wrong kind still stays in the cache.
  const Asset* a = Load(path);
  return a && a->kind == kind ? a : nullptr;
}

std::unique_ptr<Asset> Resources::Read(const std::string& path) {
  // Folders come before extensions: a .png in an earlier root wins over a .json in a later one. A
  // match that cannot be used ends the search.
  for (const auto& root : roots_) {
    for (const auto& [ext, kind] : kExtensions) {
      fs::path file = fs::path(root) / (path + ext);
      std::error_code ec;
      if (!fs::is_regular_file(file, ec)) continue;
      auto asset = std::make_unique<Asset>();
      asset->kind = kind;
      asset->path = path;
      asset->name = file.stem().string();
      asset->file = file.string();
      if (!ReadFile(file, asset->text)) {
        Log::Error("resources: cannot read " + asset->file);
        return nullptr;
      }
      if (kind == AssetKind::Data) {
        if (std::string deep = json_value::TooDeep(asset->text); !deep.empty()) {
          Log::Error("resources: " + asset->file + " " + deep + "; it is not loaded");
          return nullptr;
        }
        // With exceptions turned off, bad JSON comes back as a discarded value.
        auto j = nlohmann::json::parse(asset->text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
          Log::Error("resources: " + asset->file + " is not a JSON object");
          return nullptr;
        }
        // Checked first because value() throws when "kind" is not a string.
        if (j.contains("kind") && !j["kind"].is_string())
          Log::Error(
              json_value::Where(asset->path + ext, "/kind",
                                json_value::Text(j["kind"]) + " is not a text; it is ignored"));
        else
          asset->dataKind = j.value("kind", "");
        // Any other kind stays Data, with its word kept in `dataKind`.
        if (asset->dataKind == "template") asset->kind = AssetKind::Template;
        if (asset->dataKind == "scene") asset->kind = AssetKind::Scene;
        asset->json = std::make_shared<const nlohmann::json>(std::move(j));
      }
      return asset;
    }
  }
  return nullptr;
}

}  // namespace engine
