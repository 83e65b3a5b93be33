// The inspector in a real window (under the test script's virtual display): hidden at the
// start, F1 shows it over the frame and takes its panels' share of the screen, F1 hides it.
#include "engine/inspector/inspector.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/image_data.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/inspector/panel_ui.h"
#include "engine/platform/input_state.h"
#include "engine/platform/sdl_api.h"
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
    WorldOptions o = Stage::SmallWindowOptions();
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
    fs::path file =
        fs::temp_directory_path() / ("inspector-" + std::to_string(::getpid()) + ".png");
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
  EXPECT_LT(RedAt(60, 60), 80);                // the Scene window's dark background
  EXPECT_NE(inspector_->selected(), nullptr);  // an object with described fields is picked

  PressF1();
  world_->Tick(0);
  EXPECT_FALSE(inspector_->visible());
  EXPECT_GT(RedAt(60, 60), 200);
}

TEST_F(InspectorWindow, DrawsTheTabItIsAskedForAndThePanelsTheGameAdds) {
  int drawn = 0;
  inspector_->AddPanel("Probe", [&](PanelUi& ui) {
    ++drawn;
    ui.Heading("probe");
    std::string typed;
    ui.InputLine("name", typed);
    ui.ScrollingLines("lines", {"one", "two"}, 2, 40);
  });
  PressF1();
  world_->Tick(0);
  EXPECT_EQ(drawn, 0);           // the first tab, Time, is in front
  inspector_->ShowTab("Probe");  // in front from the next frame on
  for (int i = 0; i < 3; ++i) world_->Tick(0);
  EXPECT_EQ(drawn, 2);
  Log::Warning("a line for the log tab");
  inspector_->ShowTab("Log");
  for (int i = 0; i < 3; ++i) world_->Tick(0);
  EXPECT_EQ(drawn, 3);
}

// A left press and release at window point (x, y) from the top-left, through SDL's own queue,
// as the window system delivers them.
// A press and release at (x, y) through SDL's own queue; with `thenTo`, the pointer moves there
// before the next frame, as when a closing window uncovers ours under the pointer.
void ClickThroughSdl(int x, int y, std::optional<Vec2> thenTo = std::nullopt) {
  std::string error;
  void* sdl = SharedLibrary::Open("libSDL2-2.0.so.0", error);
  ASSERT_NE(sdl, nullptr) << error;
  decltype(&SDL_PushEvent) push = nullptr;
  ASSERT_TRUE(SharedLibrary::Find(sdl, "SDL_PushEvent", push, error)) << error;
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    push(&e);
  }
  if (thenTo) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<int>(thenTo->x);
    e.motion.y = static_cast<int>(thenTo->y);
    push(&e);
  }
}

TEST_F(InspectorWindow, APressOnAPanelIsItsOwnAndOneBesideThePanelsReachesTheGame) {
  std::vector<Vec2> presses;
  InputState::Of(*world_).AddListener([&](const InputEvent& e) {
    if (e.type == InputEventType::PointerDown) presses.push_back(e.position);
  });
  PressF1();
  world_->Tick(0);
  world_->Tick(0);  // the panels are laid out

  ClickThroughSdl(60, 60);  // on the Scene window
  world_->Tick(0);
  EXPECT_TRUE(presses.empty());

  // Between the Frame window (to 62% of the height) and the Tools window (from 75%).
  ClickThroughSdl(135, 326);
  world_->Tick(0);
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_NEAR(presses[0].y, 480 - 326, 1.0f);

  PressF1();  // hidden, it takes nothing
  world_->Tick(0);
  ClickThroughSdl(60, 60);
  world_->Tick(0);
  EXPECT_EQ(presses.size(), 2u);
}

TEST_F(InspectorWindow, ClickingTheSelectedObjectsActiveBoxDeactivatesIt) {
  PressF1();
  world_->Tick(0);
  world_->Tick(0);
  SceneObject* selected = inspector_->selected();
  ASSERT_NE(selected, nullptr);
  ASSERT_TRUE(selected->activeSelf());
  // The box is the Object window's first widget: a square of the frame's height.
  ImGuiWindow* window = ImGui::FindWindowByName("Object");
  ASSERT_NE(window, nullptr);
  const float side = ImGui::GetFontSize() + 2 * ImGui::GetStyle().FramePadding.y;
  ImVec2 box = window->ContentRegionRect.Min;
  // The pointer then moves away before the frame: the click still lands where it was made.
  ClickThroughSdl(static_cast<int>(box.x + side / 2), static_cast<int>(box.y + side / 2),
                  Vec2(500, 900));
  for (int i = 0; i < 4; ++i) world_->Tick(0);  // press, release, then applied at a frame's start
  EXPECT_FALSE(selected->activeSelf());
}

TEST(InspectorHeadless, IsNeverMade) {
  Stage stage;
  EXPECT_EQ(Inspector::Install(stage.world()), nullptr);
}

}  // namespace
}  // namespace engine
