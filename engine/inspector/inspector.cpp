/*
 * Draws the developer's tool windows over each finished frame and carries their edits back into
 * the world. The constructor hooks an F1 listener and a renderer overlay; until the first visible
 * draw nothing of Dear ImGui exists, and that draw builds it all through Start. Later draws feed
 * input, lay out four windows and paint the result. Edits queued through Defer run in Input,
 * outside the drawing. One start that throws closes the tool for the rest of the run.
 */
#include "engine/inspector/inspector.h"

#include <imgui.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/inspector/frame_panel.h"
#include "engine/inspector/frame_stats.h"
#include "engine/inspector/imgui_painter.h"
#include "engine/inspector/imgui_sdl_input.h"
#include "engine/inspector/log_panel.h"
#include "engine/inspector/object_panel.h"
#include "engine/inspector/panel_ui.h"
#include "engine/inspector/scene_tree_panel.h"
#include "engine/inspector/time_panel.h"
#include "engine/platform/input_state.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

// The first layout, in parts of the screen; the user may move and resize each window.
void Place(float x, float y, float w, float h) {
  // Read after BeginFrame has set the display size. On a screen 480 pixels high, y 0.75 and h 0.25
  // give a top of 360 and a height of 120.
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(x * screen.x, y * screen.y), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(w * screen.x, h * screen.y), ImGuiCond_FirstUseEver);
}

}  // namespace

// A second call returns the inspector already installed, so its panels and selection are kept.
Inspector* Inspector::Install(World& world) {
  if (world.options().headless) return nullptr;
  if (auto* inspector = world.System<Inspector>()) return inspector;
  return world.Install(std::make_unique<Inspector>(world));
}

Inspector* Inspector::Of(World& world) { return world.System<Inspector>(); }

Inspector::Inspector(World& world) : world_(world), log_(std::make_unique<LogPanel>()) {
  FrameStats::Of(world);
  inputListener_ = InputState::Of(world).AddListener([this](const InputEvent& e) {
    if (e.type == InputEventType::KeyDown && e.key == Key::F1) SetVisible(!visible_);
  });
  Renderer::Of(world).SetToolOverlay([this] { Draw(); });
}

Inspector::~Inspector() {
  // The GUI's GPU objects go while the window's context may still exist; its filter goes first.
  input_.reset();
  painter_.reset();
  if (contextMade_) ImGui::DestroyContext();
}

void Inspector::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // Null until Start, which copies visible_ into the new input itself.
  if (input_) input_->active = visible;
  Log::Info(visible ? "inspector shown (F1 hides it)" : "inspector hidden");
}

void Inspector::AddPanel(std::string name, Panel panel) {
  panels_.emplace_back(std::move(name), std::move(panel));
}

void Inspector::Defer(std::function<void()> action) { deferred_.push_back(std::move(action)); }

void Inspector::Input(World&) {
  // Actions deferred while these run wait for the next frame.
  std::swap(running_, deferred_);
  for (auto& action : running_) {
    // Caught one by one, so an action that throws does not cost the rest of the batch their turn.
    try {
      action();
    } catch (const std::exception& e) {
      Log::Error(std::string("inspector: ") + e.what());
    }
  }
  running_.clear();
}

void Inspector::Start() {
  started_ = true;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  // Set at once, since the painter made below may throw and the destructor must still free the
  // context.
  contextMade_ = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // every run starts from the same layout
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui::GetStyle().Alpha = 0.92f;
  ImGui::GetStyle().WindowRounding = 0;
  // Needs the context above: its constructor writes the key map into ImGui's IO.
  input_ = std::make_unique<ImguiSdlInput>();
  input_->active = visible_;
  painter_ = std::make_unique<ImguiPainter>();
  tree_ = std::make_unique<SceneTreePanel>();
  object_ = std::make_unique<ObjectPanel>();
  frame_ = std::make_unique<FramePanel>();
  time_ = std::make_unique<TimePanel>();
}

void Inspector::Draw() {
  if (!visible_ || broken_) return;
  if (!started_) {
    try {
      Start();
    } catch (const std::exception& e) {
      // No inspector for this run (a driver that refuses its shader); the game goes on.
      broken_ = true;
      // Also switches off the input filter if Start got as far as making it, so events go to the
      // game again.
      SetVisible(false);
      Log::Error(std::string("inspector: ") + e.what() + "; it stays closed for this run");
      return;
    }
  }
  input_->BeginFrame(Renderer::Of(world_).screenSize(), world_.time().unscaledDeltaTime);
  ImGui::NewFrame();
  if (!selected_) selected_ = SceneTreePanel::FirstDescribed(world_);

  Place(0, 0, 0.5f, 0.36f);
  // ImGui wants End after every Begin, even one that returned false for a collapsed window; a tab
  // item is ended only when it opened.
  if (ImGui::Begin("Scene")) tree_->Draw(world_, selected_);
  ImGui::End();
  Place(0.5f, 0, 0.5f, 0.36f);
  if (ImGui::Begin("Object")) object_->Draw(*this, world_, selected_.get());
  ImGui::End();
  Place(0, 0.36f, 1, 0.26f);
  if (ImGui::Begin("Frame")) frame_->Draw(FrameStats::Of(world_));
  ImGui::End();
  Place(0, 0.75f, 1, 0.25f);
  if (ImGui::Begin("Tools")) DrawTools();
  ImGui::End();

  ImGui::Render();
  painter_->Paint(*ImGui::GetDrawData());
}

void Inspector::DrawTools() {
  if (!ImGui::BeginTabBar("tools")) return;
  auto tab = [&](const std::string& name) {
    // ImGui brings the flagged tab forward on the following frame, so a panel asked for now first
    // draws one frame later.
    ImGuiTabItemFlags flags = name == tabToShow_ ? ImGuiTabItemFlags_SetSelected : 0;
    return ImGui::BeginTabItem(name.c_str(), nullptr, flags);
  };
  if (tab("Time")) {
    time_->Draw(*this, world_);
    ImGui::EndTabItem();
  }
  PanelUi ui;
  for (auto& [name, panel] : panels_) {
    if (!tab(name)) continue;
    // A game panel's fault ends its drawing for this frame only (each widget is whole).
    try {
      panel(ui);
    } catch (const std::exception& e) {
      // The catch stays inside the tab item, so EndTabItem below still runs and ImGui's stack
      // stays balanced.
      ui.Text(std::string("this panel failed: ") + e.what());
    }
    ImGui::EndTabItem();
  }
  if (tab("Log")) {
    log_->Draw();
    ImGui::EndTabItem();
  }
  // A request lasts for one pass, or the user could not change tabs; a name that matches no tab is
  // dropped here too. While Tools is collapsed this is not reached and the request waits.
  tabToShow_.clear();
  ImGui::EndTabBar();
}

}  // namespace engine
