// The window system: one window's opening and closing with each animation, the mask and the
// closer, and the manager's creation, groups, open list and layers.
#include "game/ui/window_mgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/assets/component_registry.h"
#include "engine/assets/object_builder.h"
#include "engine/core/world.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"
#include "engine/ui/canvas.h"
#include "game/framework/send.h"
#include "game/ui/base_window_wrapper.h"
#include "game/ui/ui_root_two_d.h"
#include "game/ui/window_info.h"

namespace game {
namespace {

using engine::LogLevel;
using engine::Vec3;

// Points at the running test's hooks list and is null between tests, when a probe's hook then
// notes nothing.
std::vector<std::string>* journal = nullptr;

// Notes every hook it runs as "Name.Hook".
template <typename T>
struct Probe : BaseWindowWrapper<T> {
  void Note(const char* hook) {
    if (journal) journal->push_back(this->windowName() + "." + hook);
  }
  void InitCtrl() override { Note("InitCtrl"); }
  void OnPreOpen() override { Note("OnPreOpen"); }
  void OnOpen() override { Note("OnOpen"); }
  void OnPreClose() override { Note("OnPreClose"); }
  // The one hook here that goes on to BaseWindow's version; the others replace theirs with the
  // note alone.
  void OnClose() override {
    Note("OnClose");
    BaseWindow::OnClose();
  }
  void InitMsg() override { Note("InitMsg"); }
  void ClearMsg() override { Note("ClearMsg"); }
};
// Three classes rather than three objects of one class, because the manager keeps a single window
// per class name and each class has its own Instance().
struct ProbeWindow : Probe<ProbeWindow> {};
struct SecondWindow : Probe<SecondWindow> {};
struct ThirdWindow : Probe<ThirdWindow> {};
// A component that is not a BaseWindow: a template carrying only this one is built, but
// InstantiateWin finds no window on it.
struct Bare : engine::Component {};

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test has its own temporary resource folder and its own stage. The usual order is to write
// the templates, make the UI root, open windows by name and then compare the hooks noted so far; a
// test that wants no root leaves MakeRoot out.
class Windows : public ::testing::Test {
 protected:
  Windows() {
    journal = &hooks;
    // The stage's assetsDir is the temporary folder, so the stock pieces have to be copied there
    // from the default assets before a window asks for them.
    for (const char* piece : {"UIRoot", "WindowClose", "WindowMask"}) {
      std::string rel = std::string("ui/Prefab/") + piece + ".json";
      files.Write(rel, ReadFile(engine::Stage::DefaultAssetsDir() + "/" + rel));
    }
  }
  // This body runs before the members are destroyed, so hooks called while the stage is torn down
  // no longer write to the list.
  ~Windows() override { journal = nullptr; }

  // A window template whose root carries the class and WindowInfo with these settings.
  void Template(const std::string& name, const std::string& info, const char* type = nullptr) {
    // The info text is pasted in after the type: "group": 2 gives {"type": "WindowInfo", "group":
    // 2}. Empty info adds no comma, which keeps the JSON valid and leaves the settings at their
    // defaults. The content child is a 400 by 400 image, which gives the window something to tap.
    files.Write("ui/Win_" + name + ".json", R"({"kind": "template", "name": ")" + name +
                                                R"(", "components": [
                  {"type": "WindowInfo")" + (info.empty() ? "" : ", " + info) +
                                                R"(},
                  {"type": ")" + (type ? type : name) +
                                                R"("}],
                  "children": [{"name": "content", "components": [
                    {"type": "UiRect", "size": [400, 400]}, {"type": "Image"}]}]})");
  }
  void MakeRoot() {
    root = engine::Instantiate(stage.world(),
                               *engine::Resources::Of(stage.world()).Load("ui/Prefab/UIRoot"));
  }
  // Needs MakeRoot first, as root is null until then.
  engine::SceneObject* Canvas(const char* name) { return root->Find(name); }
  // The lookup after the open returns the window just opened from allList, or nullptr when it
  // could not be made.
  BaseWindow* Open(const std::string& name) {
    WindowMgr::Instance().OpenWindow(name);
    return WindowMgr::Instance().GetWindow(name);
  }

  std::vector<std::string> hooks;
  engine::TempAssets files;
  // Declared after files because its initializer reads the folder's path, and members are built in
  // declaration order. One tick is 0.1 s, so an animation of 0.3 s ends on the third.
  engine::Stage stage{
      engine::Stage::Options{.assetsDir = files.dir(), .dt = 0.1f, .setup = [](engine::World& w) {
                               auto& r = engine::ComponentRegistry::Of(w);
                               r.Register<WindowInfo>();
                               r.Register<UIRootTwoD>();
                               r.Register<ProbeWindow>();
                               r.Register<SecondWindow>();
                               r.Register<ThirdWindow>();
                               r.Register<Bare>();
                             }}};
  engine::SceneObject* root = nullptr;
};

TEST_F(Windows, DefaultsOpenAtOnceAtTheOriginAndCloseAtOnce) {
  Template("ProbeWindow", "");
  MakeRoot();
  BaseWindow* w = Open("ProbeWindow");
  ASSERT_NE(w, nullptr);
  // No tick has passed: without an animation the whole chain up to OnOpen runs inside OpenWindow.
  // InitCtrl comes from the window's creation, the other three from this opening.
  EXPECT_EQ(hooks, (std::vector<std::string>{"ProbeWindow.InitCtrl", "ProbeWindow.OnPreOpen",
                                             "ProbeWindow.InitMsg", "ProbeWindow.OnOpen"}));
  EXPECT_TRUE(w->object().activeSelf());
  EXPECT_EQ(w->transform().localPosition(), Vec3(0));
  EXPECT_EQ(w->transform().localScale(), Vec3(1));
  EXPECT_EQ(w->canvasGroup->alpha, 1.0f);
  EXPECT_EQ(w->object().name(), "Win_ProbeWindow");

  w->DoOpen();  // already open: nothing
  EXPECT_EQ(hooks.size(), 4u);

  hooks.clear();
  WindowMgr::Instance().CloseWindow("ProbeWindow");
  // Messages are dropped first, so the window has stopped listening by the time its closing hooks
  // run.
  EXPECT_EQ(hooks, (std::vector<std::string>{"ProbeWindow.ClearMsg", "ProbeWindow.OnPreClose",
                                             "ProbeWindow.OnClose"}));
  EXPECT_FALSE(w->object().activeSelf());
  EXPECT_FALSE(w->hasOpen);
}

TEST_F(Windows, EachAnimationRunsForAnimTimeOnUnscaledTimeBeforeItsHook) {
  struct Case {
    const char* type;
    Vec3 startPos, startScale;
    float startAlpha;
    Vec3 closedPos, closedScale;
    float closedAlpha;
  };
  // The start values are those right after the open call, before any tick; the closed values are
  // those left once the closing animation has ended. Only the Position row leaves the origin, by
  // the template's defaultPos.
  const Case cases[] = {
      {"Position", {0, -1000, 0}, Vec3(1), 1, {0, -1000, 0}, Vec3(1), 1},
      {"Scale", Vec3(0), Vec3(0), 1, Vec3(0), Vec3(0), 1},
      {"Alpha", Vec3(0), Vec3(1), 0, Vec3(0), Vec3(1), 0},
      {"ScaleAndAlpha", Vec3(0), Vec3(0), 0, Vec3(0), Vec3(0), 0},
  };
  Template("ProbeWindow", R"("animTime": 0.3, "defaultPos": [0, -1000, 0])");
  MakeRoot();
  stage.world().time().timeScale = 0;  // a paused game still animates its windows
  BaseWindow* w = WindowMgr::Instance().GetWindow("ProbeWindow");
  ASSERT_NE(w, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::optional<OpenAnimType> parsed = engine::EnumFromName<OpenAnimType>(c.type);
    ASSERT_TRUE(parsed);
    OpenAnimType type = *parsed;
    // The settings are read at each open and close, so one window can serve all the cases. Each
    // pass ends with it closed, ready for the next.
    w->windowInfo()->animType = w->windowInfo()->closeAnimType = type;
    hooks.clear();
    Open("ProbeWindow");
    EXPECT_EQ(w->transform().localPosition(), c.startPos);
    EXPECT_EQ(w->transform().localScale(), c.startScale);
    EXPECT_EQ(w->canvasGroup->alpha, c.startAlpha);
    EXPECT_TRUE(w->tweener.running());
    // Two ticks make 0.2 s of the 0.3 s, so the animation is still running and InitMsg is the last
    // hook noted; the third tick ends it and brings OnOpen.
    stage.Tick(2);
    EXPECT_EQ(hooks.back(), "ProbeWindow.InitMsg") << "no OnOpen before the end";
    stage.Tick(1);
    EXPECT_EQ(hooks.back(), "ProbeWindow.OnOpen");
    EXPECT_FALSE(w->tweener.running());
    EXPECT_NEAR(glm::distance(w->transform().localPosition(), Vec3(0)), 0, 1e-4);
    EXPECT_NEAR(glm::distance(w->transform().localScale(), Vec3(1)), 0, 1e-4);
    EXPECT_NEAR(w->canvasGroup->alpha, 1, 1e-4);

    WindowMgr::Instance().CloseWindow("ProbeWindow");
    stage.Tick(2);
    EXPECT_TRUE(w->object().activeSelf()) << "shown while it closes";
    stage.Tick(1);
    EXPECT_EQ(hooks.back(), "ProbeWindow.OnClose");
    EXPECT_FALSE(w->object().activeSelf());
    // The tolerance is wider here because the Position case ends 1000 units out, where
    // neighbouring float values already lie about 6e-5 apart.
    EXPECT_NEAR(glm::distance(w->transform().localPosition(), c.closedPos), 0, 1e-3);
    EXPECT_NEAR(glm::distance(w->transform().localScale(), c.closedScale), 0, 1e-4);
    EXPECT_NEAR(w->canvasGroup->alpha, c.closedAlpha, 1e-4);
  }
}

TEST_F(Windows, CustomAnimationsCallTheirHookAtOnceAndReportThemselves) {
  Template("ProbeWindow", R"("animType": "Custom", "closeAnimType": "Custom")");
  MakeRoot();
  BaseWindow* w = Open("ProbeWindow");
  EXPECT_EQ(hooks.back(), "ProbeWindow.OnOpen");
  WindowMgr::Instance().CloseWindow("ProbeWindow");
  EXPECT_EQ(hooks.back(), "ProbeWindow.OnClose");
  EXPECT_FALSE(w->object().activeSelf());
  // One entry comes from the open and one from the close; the hooks have run without a tick all
  // the same.
  EXPECT_EQ(stage.log().Texts(LogLevel::Error), (std::vector<std::string>{"未实现", "未实现"}));
}

TEST_F(Windows, AnInterruptedAnimationNeverRunsItsHook) {
  Template("ProbeWindow", R"("animType": "Scale", "closeAnimType": "Alpha", "animTime": 0.3)");
  MakeRoot();
  BaseWindow* w = Open("ProbeWindow");
  stage.Tick();
  // Only 0.1 s of the 0.3 s opening has passed, so its OnOpen is still due when the close takes
  // over.
  WindowMgr::Instance().CloseWindow("ProbeWindow");  // during the opening
  stage.Tick();
  Open("ProbeWindow");  // during the closing
  // These 0.5 s cover the new 0.3 s opening and would also have covered the 0.2 s left of the
  // closing, so an OnClose that was still pending would show up in the count.
  stage.Tick(5);
  size_t opens = std::count(hooks.begin(), hooks.end(), "ProbeWindow.OnOpen");
  size_t closes = std::count(hooks.begin(), hooks.end(), "ProbeWindow.OnClose");
  EXPECT_EQ(opens, 1u) << "only the last open completed";
  EXPECT_EQ(closes, 0u);
  EXPECT_TRUE(w->object().activeSelf());
  // The closing had begun to fade the window and the Scale opening does not animate alpha, so the
  // open itself must put alpha back to 1.
  EXPECT_NEAR(w->canvasGroup->alpha, 1, 1e-4);
}

TEST_F(Windows, TheMaskIsMadeOnceAndLiesDirectlyBehindItsWindow) {
  Template("ProbeWindow", R"("mask": true)");
  Template("SecondWindow", "");
  MakeRoot();
  Open("SecondWindow");
  BaseWindow* w = Open("ProbeWindow");
  engine::SceneObject* canvas = Canvas("Normal");
  // Counts afresh at each call, by name, so a second mask made on reopening would be seen.
  auto masks = [&] {
    int n = 0;
    for (auto& ch : canvas->children()) n += ch->name() == "Mask";
    return n;
  };
  ASSERT_TRUE(w->mask);
  EXPECT_EQ(masks(), 1);
  // Siblings are drawn in order, so an index one below the window's puts the mask right behind it
  // and above the other window.
  EXPECT_EQ(w->mask->siblingIndex() + 1, w->object().siblingIndex());
  EXPECT_TRUE(w->mask->activeSelf());

  WindowMgr::Instance().CloseWindow("ProbeWindow");
  EXPECT_FALSE(w->mask->activeSelf());
  WindowMgr::Instance().CloseWindow("SecondWindow");
  // Reopening moves each window to the end of the canvas. The order goes from mask, probe, second
  // to mask, second, probe, and the mask has to follow its window to give second, mask, probe.
  Open("SecondWindow");  // now above the probe window's place
  Open("ProbeWindow");
  EXPECT_EQ(masks(), 1);
  EXPECT_EQ(w->mask->siblingIndex() + 1, w->object().siblingIndex());
  EXPECT_EQ(w->object().siblingIndex(), static_cast<int>(canvas->childCount()) - 1);
  EXPECT_TRUE(w->mask->activeSelf());
}

TEST_F(Windows, TheCloserLiesBehindTheContentAndClosesThroughTheManager) {
  Template("ProbeWindow", R"("closeOnEmpty": true)");
  MakeRoot();
  BaseWindow* w = Open("ProbeWindow");
  ASSERT_TRUE(w->emptyClose);
  EXPECT_EQ(w->emptyClose->name(), "EmptyClose");
  // Index 0 is drawn first, so the content lies above the closer and takes the taps that fall on
  // it.
  EXPECT_EQ(w->emptyClose->siblingIndex(), 0);
  EXPECT_EQ(w->emptyClose->layer(), w->object().layer());

  stage.Press({270, 480});  // on the content in the middle: not the closer's
  stage.Release({270, 480});
  stage.Tick();
  EXPECT_TRUE(w->hasOpen);
  stage.Press({10, 10});  // the empty area around it
  stage.Release({10, 10});
  stage.Tick();
  EXPECT_FALSE(w->hasOpen);
  // WindowMgr::CloseWindow is what takes a name off openList, so the empty list shows that the tap
  // went through the manager and did not just hide the window.
  EXPECT_TRUE(WindowMgr::Instance().openList.empty());
}

TEST_F(Windows, OneWindowPerGroupAndAnyNumberWithoutAGroup) {
  Template("ProbeWindow", R"("group": 2)");
  Template("SecondWindow", R"("group": 2)");
  Template("ThirdWindow", "");
  MakeRoot();
  WindowMgr& mgr = WindowMgr::Instance();
  BaseWindow* first = Open("ProbeWindow");
  // Made ahead of the clear, so that its InitCtrl is not noted and the first entry belongs to the
  // group's closing.
  mgr.GetWindow("SecondWindow");
  hooks.clear();
  Open("SecondWindow");
  EXPECT_FALSE(first->hasOpen);
  EXPECT_EQ(hooks.front(), "ProbeWindow.ClearMsg") << "the first closes before the second opens";
  EXPECT_EQ(mgr.openList, std::vector<std::string>{"SecondWindow"});

  mgr.CloseWindow("SecondWindow");
  Open("ThirdWindow");
  Open("ProbeWindow");
  BaseWindow* second = mgr.GetWindow("SecondWindow");
  // The group is read at each open, so from here the second window is outside group 2 and its
  // opening leaves the probe window alone.
  second->windowInfo()->group = 0;
  Open("SecondWindow");
  Open("SecondWindow");  // once only
  EXPECT_EQ(mgr.openList, (std::vector<std::string>{"ThirdWindow", "ProbeWindow", "SecondWindow"}));
  hooks.clear();
  // Only OpenWindow treats group 0 as no group. Called directly with 0, this closes each open
  // window whose group is 0, oldest first, and the probe window in group 2 stays.
  mgr.CloseGroupWindow(0);
  EXPECT_EQ(mgr.openList, std::vector<std::string>{"ProbeWindow"});
  EXPECT_EQ(hooks, (std::vector<std::string>{"ThirdWindow.ClearMsg", "ThirdWindow.OnPreClose",
                                             "ThirdWindow.OnClose", "SecondWindow.ClearMsg",
                                             "SecondWindow.OnPreClose", "SecondWindow.OnClose"}));
}

TEST_F(Windows, WindowsAreMadeOnceHiddenOnTheCanvasOfTheirLayer) {
  Template("ProbeWindow", R"("windowType": "Modal")");
  // An enum setting may be given by name or by number; 3 is WindowType::System.
  Template("SecondWindow", R"("windowType": 3)");
  MakeRoot();
  WindowMgr& mgr = WindowMgr::Instance();
  mgr.CloseWindow("ProbeWindow");  // never made: made now, and left closed
  BaseWindow* w = mgr.GetWindow("ProbeWindow");
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->object().activeSelf());
  EXPECT_FALSE(w->hasOpen);
  EXPECT_EQ(w->object().parent(), Canvas("Modal"));
  EXPECT_EQ(mgr.GetWindow("ProbeWindow"), w);
  EXPECT_EQ(ProbeWindow::Instance(), w);
  // This window has not been asked for before, so Instance() makes it here and puts it on its
  // canvas.
  EXPECT_EQ(SecondWindow::Instance()->object().parent(), Canvas("System"));
  EXPECT_FALSE(SecondWindow::Instance()->hasOpen) << "the accessor does not open";
  // Closing, two lookups and Instance() all reached the same window, so its controls were set up
  // once.
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "ProbeWindow.InitCtrl"), 1);
}

TEST_F(Windows, MissingTemplatesAndComponentsAreReportedAndRemembered) {
  files.Write("ui/Win_Plain.json", R"({"kind": "template", "name": "Plain",
                                       "components": [{"type": "Bare"}]})");
  MakeRoot();
  WindowMgr& mgr = WindowMgr::Instance();
  mgr.OpenWindow("Nowhere");
  mgr.OpenWindow("Nowhere");
  mgr.CloseWindow("Nowhere");
  // The first open gives three errors: the load's, InstantiateWin's and OpenWindow's. The second
  // open finds the empty entry in allList and adds only its own, and so does the close, which uses
  // the same text: five in all.
  EXPECT_EQ(
      stage.log().Texts(LogLevel::Error),
      (std::vector<std::string>{
          "Failed UIPrb_Local from ui/Win_Nowhere", "无法获得窗口Nowhere资源！",
          "open window fail window is null Nowhere", "open window fail window is null Nowhere",
          "open window fail window is null Nowhere"}));
  stage.log().Clear();
  mgr.OpenWindow("Plain");
  // This template does load, so there is no load error, only InstantiateWin's report of the
  // missing window component and OpenWindow's own.
  EXPECT_EQ(stage.log().Texts(LogLevel::Error),
            (std::vector<std::string>{"预制上没有挂对应的脚本:Plain",
                                      "open window fail window is null Plain"}));
  // A name joins openList only after the null check, so failed opens leave no trace in it.
  EXPECT_TRUE(mgr.openList.empty());
}

TEST_F(Windows, AWindowWithoutSettingsOrWithoutAUiRootStillOpens) {
  // Written by hand because Template() puts a WindowInfo on each window it makes.
  files.Write("ui/Win_ProbeWindow.json", R"({"kind": "template", "name": "ProbeWindow",
                                             "components": [{"type": "ProbeWindow"}]})");
  BaseWindow* w = Open("ProbeWindow");  // no UI root in this scene
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->hasOpen);
  EXPECT_EQ(w->windowInfo()->animType, OpenAnimType::None) << "the default settings";
  // WinSetParent gives up without a root and InstantiateWin still returns the window, so it opens
  // with no parent.
  EXPECT_EQ(w->object().parent(), nullptr);
  EXPECT_TRUE(stage.log().Has(LogLevel::Error, "WinSetParent: no UI root for ProbeWindow"));
}

TEST_F(Windows, ASecondUiRootRemovesItself) {
  MakeRoot();
  engine::SceneObject* first = root;
  MakeRoot();
  // MakeRoot has pointed root at the second object. A Ref is used because it turns empty when the
  // object is destroyed, whereas the raw pointer would be left dangling after the tick.
  engine::Ref<engine::SceneObject> second(root);
  stage.Tick();
  EXPECT_FALSE(second);
  EXPECT_EQ(UIRootTwoD::Instance(), first->Get<UIRootTwoD>());
  EXPECT_TRUE(stage.log().Has(LogLevel::Info, " UIRoot2D Already Awaked !!! "));
}

}  // namespace
}  // namespace game
