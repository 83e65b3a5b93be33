// Pointer routing: which element a press lands on, who hears the press, the drags and the
// release, and when a button clicks.
#include "engine/ui/pointer_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/input_state.h"
#include "engine/testing/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

// A 540x960 window over a 1080x1920 canvas: screen point = canvas point / 2.
class PointerRouting : public ::testing::Test {
 protected:
  SceneObject* MakeCanvas(const char* name, int order) {
    SceneObject* o = w.CreateObject(name);
    o->Add<Canvas>()->order = order;
    return o;
  }
  // A 200x200 image centred at a canvas point.
  SceneObject* MakeImage(SceneObject* parent, const char* name, Vec2 centre) {
    SceneObject* o = w.CreateObject(name, parent);
    auto* r = o->Add<UiRect>();
    r->anchorLow = r->anchorHigh = {0, 0};
    r->anchoredPos = centre;
    r->size = {200, 200};
    o->Add<Image>();
    return o;
  }
  EventTrigger* Journal(SceneObject* o, const std::string& id) {
    auto* t = o->Add<EventTrigger>();
    const std::pair<PointerEventType, const char*> kinds[] = {{PointerEventType::Down, "down"},
                                                              {PointerEventType::Drag, "drag"},
                                                              {PointerEventType::Up, "up"},
                                                              {PointerEventType::Click, "click"}};
    for (auto [type, word] : kinds) {
      EventTrigger::Entry e;
      e.eventType = type;
      std::string text = id + "." + word;
      e.listeners.Add(Listener<PointerEvent&>::FromFunction([this, text](PointerEvent& ev) {
        journal.push_back(text);
        positions.push_back(ev.position);
      }));
      t->entries.push_back(std::move(e));
    }
    return t;
  }

  Stage stage;
  World& w = stage.world();
  std::vector<std::string> journal;
  std::vector<Vec2> positions;
};

// A press the system cancels ends with an Up marked cancelled, and a button under it never
// clicks; the pointer is free again for the next press.
TEST_F(PointerRouting, ACancelledPressEndsWithAMarkedUpAndNoClick) {
  SceneObject* ui = MakeCanvas("ui", 0);
  SceneObject* button = MakeImage(ui, "button", {200, 200});
  int clicks = 0;
  button->Add<Button>()->AddClickListener(Listener<>::FromFunction([&clicks] { ++clicks; }));
  std::vector<bool> ups;
  auto* t = button->Add<EventTrigger>();
  EventTrigger::Entry up;
  up.eventType = PointerEventType::Up;
  up.listeners.Add(Listener<PointerEvent&>::FromFunction(
      [&ups](PointerEvent& e) { ups.push_back(e.cancelled); }));
  t->entries.push_back(std::move(up));
  InputState& in = InputState::Of(w);
  in.Push(InputEvent::Pointer(InputEventType::PointerDown, {100, 100}, 1));
  in.Push(InputEvent::Pointer(InputEventType::PointerCancel, {100, 100}, 1));
  stage.Tick();
  EXPECT_EQ(ups, std::vector<bool>{true});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(PointerRouter::Of(w).isDown(1));
  in.Push(InputEvent::Pointer(InputEventType::PointerDown, {100, 100}, 1));
  in.Push(InputEvent::Pointer(InputEventType::PointerUp, {100, 100}, 1));
  stage.Tick();
  EXPECT_EQ(ups, (std::vector<bool>{true, false}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouting, PressDragsAndReleaseReachTheSurfaceOnceEachInOrder) {
  SceneObject* ui = MakeCanvas("ui", 0);
  SceneObject* surface = w.CreateObject("surface", ui);  // fills the screen
  surface->Add<Image>()->color = {0, 0, 0, 0};           // clear, but it still catches touches
  Journal(surface, "s");

  stage.Press({100, 100});
  stage.Tick();
  stage.Drag({120, 150});
  stage.Drag({120, 150});  // a drag event without movement still counts
  stage.Tick();
  stage.Drag({140, 200});
  stage.Release({140, 210});
  stage.Tick();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"s.down", "s.drag", "s.drag", "s.drag", "s.up", "s.click"}));
  EXPECT_EQ(positions.front(), Vec2(100, 100));
  EXPECT_EQ(positions[4], Vec2(140, 210));

  // No pointer down: moves and releases go nowhere.
  journal.clear();
  stage.Drag({1, 1});
  stage.Release({1, 1});
  stage.Tick();
  EXPECT_TRUE(journal.empty());
}

TEST_F(PointerRouting, TheTopmostElementThatAcceptsHitsTakesThePress) {
  SceneObject* low = MakeCanvas("low", 0);
  SceneObject* high = MakeCanvas("high", 1);
  Journal(MakeImage(low, "under", {500, 500}), "under");
  SceneObject* first = MakeImage(high, "first", {500, 500});
  SceneObject* last = MakeImage(high, "last", {500, 500});
  Journal(first, "first");
  Journal(last, "last");

  auto pressAt = [&](Vec2 screen) {
    journal.clear();
    stage.Press(screen);
    stage.Release(screen);
    stage.Tick();
    return journal.empty() ? std::string("none") : journal.front();
  };
  EXPECT_EQ(pressAt({250, 250}), "last.down");  // last sibling of the last canvas
  last->Get<Image>()->acceptsHits = false;
  EXPECT_EQ(pressAt({250, 250}), "first.down");
  first->SetActive(false);
  EXPECT_EQ(pressAt({250, 250}), "under.down");  // on to the canvas drawn below
  last->Get<Image>()->acceptsHits = true;
  high->Get<Canvas>()->order = -1;  // now drawn first: the other canvas lies above it
  EXPECT_EQ(pressAt({250, 250}), "under.down");
  EXPECT_EQ(pressAt({10, 10}), "none");
}

TEST_F(PointerRouting, EventsGoToTheNearestHandlerAboveTheHitElement) {
  SceneObject* ui = MakeCanvas("ui", 0);
  SceneObject* panel = w.CreateObject("panel", ui);
  Journal(panel, "panel");
  SceneObject* icon = MakeImage(panel, "icon", {500, 500});
  SceneObject* label = w.CreateObject("label", icon);  // fills the icon
  label->Add<Text>()->text = "go";

  stage.Press({250, 250});  // the label is hit; the panel handles it
  stage.Drag({260, 250});
  stage.Release({900, 900});  // released off the panel's elements: no click
  stage.Tick();
  EXPECT_EQ(journal, (std::vector<std::string>{"panel.down", "panel.drag", "panel.up"}));
}

TEST_F(PointerRouting, AButtonClicksOnlyWhenReleasedOverItself) {
  SceneObject* ui = MakeCanvas("ui", 0);
  SceneObject* ok = MakeImage(ui, "ok", {300, 300});
  SceneObject* cancel = MakeImage(ui, "cancel", {800, 300});
  int okClicks = 0, cancelClicks = 0;
  ok->Add<Button>()->AddClickListener(Listener<>::FromFunction([&] { ++okClicks; }));
  cancel->Add<Button>()->AddClickListener(Listener<>::FromFunction([&] { ++cancelClicks; }));

  stage.Press({150, 150});
  stage.Release({400, 150});  // pressed on ok, released on cancel
  stage.Tick();
  EXPECT_EQ(okClicks + cancelClicks, 0);

  stage.Press({150, 150});
  stage.Drag({400, 150});
  stage.Release({150, 150});  // wandered off and came back
  stage.Tick();
  EXPECT_EQ(okClicks, 1);

  ok->Get<Button>()->clickable = false;
  stage.Press({150, 150});
  stage.Release({150, 150});
  stage.Tick();
  EXPECT_EQ(okClicks, 1);
}

TEST_F(PointerRouting, AHandlerHiddenDuringThePressHearsNoMore) {
  SceneObject* ui = MakeCanvas("ui", 0);
  SceneObject* surface = w.CreateObject("surface", ui);
  surface->Add<Image>();
  Journal(surface, "s");
  stage.Press({10, 10});
  stage.Tick();
  surface->SetActive(false);
  stage.Drag({20, 20});
  stage.Release({20, 20});
  stage.Tick();
  EXPECT_EQ(journal, std::vector<std::string>{"s.down"});
}

}  // namespace
}  // namespace engine
