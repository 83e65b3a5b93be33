/*
 * Turns short asset names into resource paths and loads them by kind, and reads and writes loose
 * files on disk. The asset loaders log a failed load and hand back null, so callers must check the
 * result. The file half writes below EditorFilePath but reads from whatever folder the caller
 * names. Callbacks run inside the call, before it returns.
 */
#include "game/framework/local_asset_mgr.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

#include "engine/assets/object_builder.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {
namespace fs = std::filesystem;
using engine::Asset;
using engine::AssetKind;
using engine::Log;

namespace {

engine::Resources& Res() { return engine::Resources::Of(engine::World::Get()); }

// Directory iteration has no defined order, so the paths are sorted to give the same list each
// time. The extension must match exactly, dot and case included: ".png" does not find "A.PNG". A
// missing folder makes the iterators throw, which is why the callers create it first.
std::vector<fs::path> ListFiles(const std::string& folder, const std::string& ext,
                                LocalAssetMgr::SearchOption option) {
  std::vector<fs::path> out;
  auto take = [&](const fs::directory_entry& e) {
    if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
  };
  if (option == LocalAssetMgr::SearchOption::AllDirectories) {
    for (auto& e : fs::recursive_directory_iterator(folder)) take(e);
  } else {
    for (auto& e : fs::directory_iterator(folder)) take(e);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

LocalAssetMgr::LocalAssetMgr() {
  // The manager can be made before there is a world; its files then go below the working
  // directory.
  engine::World* world = engine::World::TryGet();
  std::string base = world ? world->options().dataDir : std::string(".");
  EditorFilePath = base + "/Editor";
}

void LocalAssetMgr::Init() {
  std::replace(EditorFilePath.begin(), EditorFilePath.end(), '/', '\\');
}

const Asset* LocalAssetMgr::LoadKind(const std::string& path, AssetKind kind,
                                     const char* errorPrefix) {
  const Asset* asset = Res().Load(path, kind);
  if (!asset) Log::Error(errorPrefix + path);
  return asset;
}

// The callback also runs after a failed load, with null, so it has to test the asset before using
// it.
void LocalAssetMgr::Load_RefData(const std::string& name, const AssetCallback& callback) {
  const Asset* asset = LoadKind(basic_refdata + name, AssetKind::Text, "Failed Load_RefData from ");
  if (callback) callback(asset);
}

// The name "Shop" asks for "Win_Shop" in the UI folder, while Load_UITemplate looks in its Prefab
// subfolder and adds no prefix.
const Asset* LocalAssetMgr::Load_UI(const std::string& name) {
  return LoadKind(std::string(basic_ui) + "Win_" + name, AssetKind::Template,
                  "Failed UIPrb_Local from ");
}

const Asset* LocalAssetMgr::Load_UITemplate(const std::string& name) {
  return LoadKind(std::string(basic_ui) + "Prefab/" + name, AssetKind::Template,
                  "Failed Load_UIPrefab from ");
}

const Asset* LocalAssetMgr::Load_Template(const std::string& name) {
  return LoadKind("Prefab/" + name, AssetKind::Template, "Failed Load_UIPrefab from ");
}

// Pack "Common" and name "coin" give "Atlas/Common/coin".
const Asset* LocalAssetMgr::Load_UISprite(const std::string& pack, const std::string& name) {
  std::string path = fmt::format("Atlas/{0}/{1}", pack, name);
  const Asset* asset = Res().Load(path, AssetKind::Image);
  if (!asset) Log::Error("Load_UISprite: sprite = " + path + ", failed!");
  return asset;
}

const Asset* LocalAssetMgr::Load_Music(const std::string& name) {
  // Sounds are loaded at every play: the path is built in a kept buffer, not a new string.
  musicPath_.assign(basic_music);
  musicPath_ += name;
  return LoadKind(musicPath_, AssetKind::Sound, "Failed Load_Music from ");
}

const Asset* LocalAssetMgr::Load_Avatar(const std::string& name) {
  return LoadKind("Atlas/Avatar/" + name, AssetKind::Template, "Failed Load_UIPrefab from ");
}

const Asset* LocalAssetMgr::Load_Anim(const std::string& name) {
  return LoadKind("Atlas/Anim/" + name, AssetKind::Template, "Failed Load_Anim from ");
}

const Asset* LocalAssetMgr::Load_Asset(const std::string& path, const std::string& name,
                                       AssetKind kind) {
  return LoadKind(path + "/" + name, kind, "Failed Load_Asset from ");
}

// Only the scene is loaded: unlike LoadSceneMgr::LoadScene, this leaves the game state alone, so
// no loading screen opens.
void LocalAssetMgr::Load_Scene(const std::string& name) {
  Log::Warning("Load_Scene : " + name);
  engine::LoadScene(engine::World::Get(), "scenes/" + name);
}

// Replaces a file of the same name. Standard exceptions are logged and end here, so the caller
// does not learn that a write failed.
void LocalAssetMgr::WriteEditorFile(const std::string& fileName, const std::string& bytes) {
  try {
    fs::create_directories(EditorFilePath);
    std::string file = EditorFilePath + "//" + fileName;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + file);
    out << bytes;
    // Output is buffered, so an error such as a full disk may show only on closing; hence the
    // second check.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file);
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
}

// The added line end means that even an empty text gives a file of one byte, which LoadFile
// accepts; the text it reads back includes that line end.
void LocalAssetMgr::CreateOrOpenFile(const std::string& name, const std::string& text) {
  WriteEditorFile(name + ".dp", text + "\n");
}

void LocalAssetMgr::CreatPng(const std::string& name, const engine::ImageData& texture) {
  WriteEditorFile(name + ".png", texture.EncodePng());
}

// The callback runs only for a file that was read and is not empty; otherwise the one sign of
// failure is the log.
void LocalAssetMgr::LoadFile(const std::string& folder, const std::string& name,
                             const std::function<void(const std::string&)>& callback) {
  std::string file = folder + "//" + name + ".dp";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("cannot read " + file);
    return;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  if (text.empty()) {
    Log::Error("line is null");
    return;
  }
  if (callback) callback(text);
}

void LocalAssetMgr::LoadPng(const std::string& folder, const std::string& name,
                            const std::function<void(const engine::ImageData&)>& callback) {
  std::string file = folder + "//" + name;
  // Opened at its end, so that tellg gives the size; the seek back to 0 must come before the read.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) {
    Log::Error("cannot read " + file);
    return;
  }
  auto size = static_cast<long long>(in.tellg());
  // This one failure is thrown to the caller, while a file that cannot be opened or read is only
  // logged.
  if (size > INT_MAX) throw std::length_error(file + " is too large to load as an image");
  std::string bytes(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) {
    Log::Error("cannot read " + file);
    return;
  }
  engine::ImageData texture;
  // Bytes that do not decode leave the image as default-constructed, and the callback still
  // receives it.
  if (auto decoded = engine::ImageData::Decode(bytes)) texture = std::move(*decoded);
  if (callback) callback(texture);
}

// Creating the folder first turns a missing one into an empty list instead of an exception.
std::vector<fs::path> LocalAssetMgr::GetAllDP(const std::string& folder, SearchOption option) {
  fs::create_directories(folder);
  return ListFiles(folder, ".dp", option);
}

// The two lists are sorted separately and PNG files come first: "a.jpg" and "b.png" come back as
// "b.png", "a.jpg".
std::vector<fs::path> LocalAssetMgr::GetAllPng(const std::string& folder, SearchOption option) {
  fs::create_directories(folder);
  auto out = ListFiles(folder, ".png", option);
  auto jpg = ListFiles(folder, ".jpg", option);
  out.insert(out.end(), jpg.begin(), jpg.end());
  return out;
}

}  // namespace game
