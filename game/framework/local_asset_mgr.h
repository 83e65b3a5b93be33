#pragma once
// LocalAssetMgr: the one place where asset names become resource paths (each kind under its
// folder prefix), plus plain ".dp" text files and PNG images in a folder of the device.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/image_data.h"
#include "engine/assets/resources.h"
#include "game/framework/singleton.h"

namespace game {

class LocalAssetMgr : public Singleton<LocalAssetMgr> {
 public:
  static constexpr const char* basic_ui = "ui/";
  static constexpr const char* basic_refdata = "refdata/";
  static constexpr const char* basic_music = "Sound/";

  // The folder of the file operations: the data folder followed by "/Editor".
  std::string EditorFilePath;

  LocalAssetMgr();
  void Init();
  void Clear() {}

  using AssetCallback = std::function<void(const engine::Asset*)>;
  void Load_RefData(const std::string& name, const AssetCallback& callback);
  const engine::Asset* Load_UI(const std::string& name);
  const engine::Asset* Load_UITemplate(const std::string& name);
  const engine::Asset* Load_Template(const std::string& name);
  const engine::Asset* Load_UISprite(const std::string& pack, const std::string& name);
  const engine::Asset* Load_Music(const std::string& name);
  const engine::Asset* Load_Avatar(const std::string& name);
  const engine::Asset* Load_Anim(const std::string& name);
  const engine::Asset* Load_Asset(const std::string& path, const std::string& name,
                                  engine::AssetKind kind);
  void Load_Scene(const std::string& name);

  void CreateOrOpenFile(const std::string& name, const std::string& text);
  void CreatPng(const std::string& name, const engine::ImageData& texture);
  void LoadFile(const std::string& folder, const std::string& name,
                const std::function<void(const std::string&)>& callback);
  void LoadPng(const std::string& folder, const std::string& name,
               const std::function<void(const engine::ImageData&)>& callback);
  enum class SearchOption { TopDirectoryOnly, AllDirectories };
  std::vector<std::filesystem::path> GetAllDP(const std::string& folder, SearchOption option);
  std::vector<std::filesystem::path> GetAllPng(const std::string& folder, SearchOption option);

 private:
  std::string musicPath_;  // the path of the last sound asked for
  // Creates the folder if needed and replaces the file; any failure is logged.
  void WriteEditorFile(const std::string& fileName, const std::string& bytes);
  const engine::Asset* LoadKind(const std::string& path, engine::AssetKind kind,
                                const char* errorPrefix);
};

}  // namespace game
