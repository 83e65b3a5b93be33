// The inspector in a real window (under the test script's virtual display): hidden at the
// start, F1 shows it over the frame and takes its panels' share of the screen, F1 hides it.
#include "engine/inspector/inspector.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "engine/assets/image_data.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/input_state.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine_runtime.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class InspectorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    WorldOptions o;
    o.headless = false;
    o.windowWidth = 270;
    o.windowHeight = 480;
    o.fixedDt = 1.0f / 60;
    o.assetsDir = Stage::DefaultAssetsDir();
    world_ = std::make_unique<World>(o);
    InstallEngine(*world_);
    inspector_ = Inspector::Install(*world_);
    // A light background: the inspector's windows are dark.
    Camera* camera = world_->CreateObject("camera")->Add<Camera>();
    camera->isMain = true;
    camera->backgroundColor = Color(0.9f, 0.9f, 0.9f, 1);
  }

  void PressF1() {
    InputState::Of(*world_).Push(InputEvent::KeyEvent(InputEventType::KeyDown, Key::F1));
    InputState::Of(*world_).Push(InputEvent::KeyEvent(InputEventType::KeyUp, Key::F1));
  }

  // The red channel of the pixel at (x, y) from the top-left of a screenshot of the next frame.
  int RedAt(int x, int y) {
    fs::path file = fs::temp_directory_path() / ("inspector-" + std::to_string(::getpid()) + ".png");
    Renderer::Of(*world_).RequestScreenshot(file.string());
    world_->Tick(0);
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(file);
    std::optional<ImageData> image = ImageData::Decode(bytes);
    if (!image) return -1;
    return image->rgba[(static_cast<size_t>(y) * image->width + x) * 4];
  }

  LogCapture log_;
  std::unique_ptr<World> world_;
  Inspector* inspector_ = nullptr;
};

TEST_F(InspectorWindow, F1ShowsItOverTheFrameAndHidesIt) {
  ASSERT_NE(inspector_, nullptr);
  world_->Tick(0);
  EXPECT_FALSE(inspector_->visible());
  EXPECT_GT(RedAt(60, 60), 200);  // the game's own background

  PressF1();
  world_->Tick(0);
  EXPECT_TRUE(inspector_->visible());
  EXPECT_TRUE(log_.Has(LogLevel::Info, "inspector shown (F1 hides it)"));
  world_->Tick(0);
  EXPECT_LT(RedAt(60, 60), 80);  // the Scene window's dark background
  EXPECT_NE(inspector_->selected(), nullptr);  // an object with described fields is picked

  PressF1();
  world_->Tick(0);
  EXPECT_FALSE(inspector_->visible());
  EXPECT_GT(RedAt(60, 60), 200);
}

TEST(InspectorHeadless, IsNeverMade) {
  Stage stage;
  EXPECT_EQ(Inspector::Install(stage.world()), nullptr);
}

}  // namespace
}  // namespace engine
