#pragma once
// Inspector: the in-game tool for the people who make the game, drawn with Dear ImGui over the
// finished frame of a windowed run and shown and hidden with F1 (hidden at the start; headless
// runs never make one). Its windows:
//   Scene    the loaded scenes' objects (inactive ones greyed, tag and layer beside each name)
//   Object   the selected object: name, active flag, tag, layer, transform, and every described
//            field of every component, editable live (engine/inspector/field_edit.h)
//   Frame    each recent frame's CPU time per phase, draw calls and allocations, as graphs
//   Tools    tabs: the time scale with pause and step, the log's recent lines, and the panels the
//            game adds (AddPanel: the bus, the windows)
// Changes made in its windows are applied at the start of the next frame, where input is, never
// in the middle of the frame's drawing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world_system.h"

namespace engine {

class FramePanel;
class ImguiPainter;
class ImguiSdlInput;
class LogPanel;
class ObjectPanel;
class PanelUi;
class SceneObject;
class SceneTreePanel;
class TimePanel;
class World;

class Inspector : public WorldSystem {
 public:
  using Panel = std::function<void(PanelUi&)>;

  // Installs the inspector in a World with a window; in a headless one returns nullptr.
  static Inspector* Install(World& world);
  static Inspector* Of(World& world);

  explicit Inspector(World& world);
  ~Inspector() override;

  bool visible() const { return visible_; }
  void SetVisible(bool visible);
  // A tab of the Tools window, drawn while the inspector is shown.
  void AddPanel(std::string name, Panel panel);
  // Brings a tab of the Tools window to the front the next time it is drawn ("Time", "Log", or
  // a panel's name).
  void ShowTab(std::string name) { tabToShow_ = std::move(name); }
  // Runs `action` at the start of the next frame.
  void Defer(std::function<void()> action);
  SceneObject* selected() const { return selected_.get(); }
  void Select(SceneObject* object) { selected_ = object; }

  void Input(World& world) override;

 private:
  void Draw();
  void Start();
  void DrawTools();

  World& world_;
  bool visible_ = false;
  int inputListener_ = 0;
  Ref<SceneObject> selected_;
  std::vector<std::pair<std::string, Panel>> panels_;
  std::string tabToShow_;
  std::vector<std::function<void()>> deferred_;
  std::vector<std::function<void()>> running_;
  // Made when first shown: a run that never opens the inspector pays nothing for it.
  bool started_ = false;
  bool contextMade_ = false;
  bool broken_ = false;  // it could not start: closed for the rest of the run
  std::unique_ptr<ImguiSdlInput> input_;
  std::unique_ptr<ImguiPainter> painter_;
  std::unique_ptr<SceneTreePanel> tree_;
  std::unique_ptr<ObjectPanel> object_;
  std::unique_ptr<FramePanel> frame_;
  std::unique_ptr<TimePanel> time_;
  std::unique_ptr<LogPanel> log_;
};

}  // namespace engine
