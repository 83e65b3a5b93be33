// The asset loader's paths and failure texts, and the plain-file operations.
#include "game/framework/local_asset_mgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"

namespace game {
namespace {

// The stage is built in SetUp and not as a plain member, because its asset folder must be filled
// first. Members are destroyed in reverse order, so the stage goes before the folder it reads
// from.
struct LoaderTest : ::testing::Test {
  engine::TempAssets files;
  std::unique_ptr<engine::Stage> stage;
  void SetUp() override {
    files.Write("ui/Win_MainWindow.json", R"({"kind": "template", "name": "MainWindow"})");
    // Exists under Prefab/ but as text, so the load of "Clip" fails on the asset's kind and not
    // because nothing was found.
    files.Write("Prefab/Clip.txt", "not a template");
    files.Write("refdata/sign.txt", "comment\nDay\n1\n");
    stage = std::make_unique<engine::Stage>(engine::Stage::Options{.assetsDir = files.dir()});
  }
};

TEST_F(LoaderTest, FindsAssetsUnderTheirFolders) {
  auto& mgr = LocalAssetMgr::Instance();
  const engine::Asset* ui = mgr.Load_UI("MainWindow");
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->path, "ui/Win_MainWindow");
  const engine::Asset* table = nullptr;
  // The callback runs before Load_RefData returns: the local it fills by reference is checked on
  // the next line.
  mgr.Load_RefData("sign", [&](const engine::Asset* a) { table = a; });
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->name, "sign");
  EXPECT_EQ(stage->log().Count(engine::LogLevel::Error), 0u);
}

TEST_F(LoaderTest, EachLoaderReportsItsOwnFailure) {
  auto& mgr = LocalAssetMgr::Instance();
  bool called = false;
  // The flag is needed because the check inside the callback would pass unnoticed if the callback
  // were not run.
  mgr.Load_RefData("shop", [&](const engine::Asset* a) {
    called = true;
    EXPECT_EQ(a, nullptr);
  });
  EXPECT_TRUE(called) << "the callback hears of the failure too";
  EXPECT_EQ(mgr.Load_UI("Nope"), nullptr);
  EXPECT_EQ(mgr.Load_UITemplate("WindowMask"), nullptr);
  EXPECT_EQ(mgr.Load_Template("Clip"), nullptr) << "a text where a template is expected";
  EXPECT_EQ(mgr.Load_UISprite("Icon", "Gold"), nullptr);
  EXPECT_EQ(mgr.Load_Music("shot"), nullptr);
  EXPECT_EQ(mgr.Load_Avatar("a"), nullptr);
  EXPECT_EQ(mgr.Load_Anim("b"), nullptr);
  EXPECT_EQ(mgr.Load_Asset("x", "y", engine::AssetKind::Text), nullptr);
  // Compares the whole error log, so an extra message or another order fails too. UITemplate,
  // Template and Avatar share one prefix; their paths alone tell them apart.
  EXPECT_EQ(
      stage->log().Texts(engine::LogLevel::Error),
      (std::vector<std::string>{
          "Failed Load_RefData from refdata/shop", "Failed UIPrb_Local from ui/Win_Nope",
          "Failed Load_UIPrefab from ui/Prefab/WindowMask", "Failed Load_UIPrefab from Prefab/Clip",
          "Load_UISprite: sprite = Atlas/Icon/Gold, failed!", "Failed Load_Music from Sound/shot",
          "Failed Load_UIPrefab from Atlas/Avatar/a", "Failed Load_Anim from Atlas/Anim/b",
          "Failed Load_Asset from x/y"}));
}

TEST_F(LoaderTest, PlainFilesAndImages) {
  auto& mgr = LocalAssetMgr::Instance();
  EXPECT_EQ(mgr.EditorFilePath, stage->dataDir() + "/Editor");
  mgr.CreateOrOpenFile("notes", "{0} stays {braces}");
  std::string read;
  mgr.LoadFile(mgr.EditorFilePath, "notes", [&](const std::string& t) { read = t; });
  // The file gains a line end that the given text did not have, and braces are written as plain
  // characters.
  EXPECT_EQ(read, "{0} stays {braces}\n");

  engine::ImageData img;
  img.width = 2;
  img.height = 1;
  img.rgba = {255, 0, 0, 255, 0, 255, 0, 255};
  mgr.CreatPng("pic", img);
  // One byte is enough, since the listing goes by extension and does not decode. By name
  // "photo.jpg" would sort before "pic.png", so the checks below pin that PNG files are listed
  // first.
  std::ofstream(mgr.EditorFilePath + "/photo.jpg") << "x";
  auto listed = mgr.GetAllPng(mgr.EditorFilePath, LocalAssetMgr::SearchOption::TopDirectoryOnly);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].extension(), ".png");
  EXPECT_EQ(listed[1].extension(), ".jpg");
  engine::ImageData loaded;
  // LoadPng takes the name with its extension, whereas LoadFile above took the bare "notes".
  mgr.LoadPng(mgr.EditorFilePath, "pic.png", [&](const engine::ImageData& t) { loaded = t; });
  EXPECT_EQ(loaded.width, 2);
  EXPECT_EQ(loaded.rgba, img.rgba);

  std::string fresh = stage->dataDir() + "/none";
  // Listing a folder that does not exist gives an empty result and creates the folder.
  EXPECT_TRUE(mgr.GetAllDP(fresh, LocalAssetMgr::SearchOption::AllDirectories).empty());
  EXPECT_TRUE(std::filesystem::is_directory(fresh));
  mgr.LoadFile(fresh, "missing", [](const std::string&) { FAIL(); });
  // The temporary stream closes at the end of the statement, leaving a file of zero length. Like
  // the missing file, it must not reach the callback.
  std::ofstream(fresh + "//empty.dp");
  mgr.LoadFile(fresh, "empty", [](const std::string&) { FAIL(); });
  EXPECT_TRUE(stage->log().Has(engine::LogLevel::Error, "line is null"));
}

}  // namespace
}  // namespace game
