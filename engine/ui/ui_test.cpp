// The toolkit's layout, markup and listeners: boxes from anchors, pivots, transforms and the
// canvas scale; colour runs; listener identity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/allocation_count.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/canvas_2d.h"
#include "engine/testing/stage.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/listener.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Builds small scenes and checks what the toolkit computes from them: the canvas scale, the boxes
// placed inside it, then the draw list. The stage's window is 540x960 against a 1080x1920
// reference, so unless a test resizes it, one canvas unit is half a pixel. Fields are set directly
// and results read back, usually without a tick between, so the answers must follow the current
// fields. Boxes are compared within 1e-3 because anchors and scales go through float arithmetic.
void ExpectBox(const UiBox& box, Vec2 min, Vec2 max) {
  EXPECT_NEAR(box.min.x, min.x, 1e-3);
  EXPECT_NEAR(box.min.y, min.y, 1e-3);
  EXPECT_NEAR(box.max.x, max.x, 1e-3);
  EXPECT_NEAR(box.max.y, max.y, 1e-3);
}

TEST(UiLayout, ScreenCanvasUsesTheReferenceResolutionScaledToTheWindow) {
  Stage stage;  // a 540x960 window
  auto* canvas = stage.world().CreateObject("ui")->Add<Canvas>();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  // The canvas rect stays in reference units; the scale enters only in ToScreen, where 1080 * 0.5
  // = 540.
  ExpectBox({canvas->rectMin(), canvas->rectMax()}, {0, 0}, {1080, 1920});
  EXPECT_EQ(canvas->ToScreen({1080, 1920}), Vec2(540, 960));

  UiSystem::Of(stage.world()).SetScreenSize({1080, 2400});  // a taller phone: the width decides
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  // At 1 the height decides instead: 2400 / 1920 = 1.25, where the width gave 1080 / 1080 = 1.
  canvas->followHeight = 1;
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.25f);

  // A phone on its side and a desktop window: the short side decides as the width does upright,
  // so the UI stays the size it has beside an upright arena.
  canvas->followHeight = 0;
  UiSystem::Of(stage.world()).SetScreenSize({2400, 1080});
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  UiSystem::Of(stage.world()).SetScreenSize({1280, 800});
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 800.0f / 1080);
  canvas->followHeight = 1;
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1280.0f / 1920);
}

TEST(UiLayout, BoxesFollowAnchorsPivotOffsetsAndScale) {
  struct Case {
    const char* what;
    Vec2 anchorLow, anchorHigh, pivot, pos, size;
    Vec3 localPos, localScale;
    Vec2 min, max;
  };
  // A point anchor adds nothing to the size, while spread anchors add their span. Stretched with
  // margins: 1000 - 20 = 980 wide about the middle, so x runs from 10 to 990. Top strip: the pivot
  // is the upper edge, at 2000 - 10 = 1990, and the height of 200 reaches down to 1790.
  const UiBox parent{{0, 0}, {1000, 2000}, {1, 1}};
  const Case cases[] = {
      {"centred",
       {.5, .5},
       {.5, .5},
       {.5, .5},
       {0, 0},
       {100, 50},
       {0, 0, 0},
       {1, 1, 1},
       {450, 975},
       {550, 1025}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {.5, .5},
       {0, 0},
       {-20, -40},
       {0, 0, 0},
       {1, 1, 1},
       {10, 20},
       {990, 1980}},
      {"top strip",
       {0, 1},
       {1, 1},
       {.5, 1},
       {0, -10},
       {0, 200},
       {0, 0, 0},
       {1, 1, 1},
       {0, 1790},
       {1000, 1990}},
      {"pivot at the corner",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {30, 40},
       {0, 0, 0},
       {1, 1, 1},
       {10, 20},
       {40, 60}},
      {"moved by its transform",
       {.5, .5},
       {.5, .5},
       {.5, .5},
       {0, 0},
       {100, 100},
       {0, -1000, 0},
       {1, 1, 1},
       {450, -50},
       {550, 50}},
      {"scaled about its pivot",
       {.5, .5},
       {.5, .5},
       {.5, 0},
       {0, 0},
       {100, 100},
       {0, 0, 0},
       {.5, 2, 1},
       {475, 1000},
       {525, 1200}},
  };
  Stage stage;
  SceneObject* o = stage.world().CreateObject("element");
  auto* r = o->Add<UiRect>();
  // One element serves every case, so each pass sets all seven inputs; one left out would carry
  // over from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r->anchorLow = c.anchorLow;
    r->anchorHigh = c.anchorHigh;
    r->pivot = c.pivot;
    r->anchoredPos = c.pos;
    r->size = c.size;
    o->transform().SetLocalPosition(c.localPos);
    o->transform().SetLocalScale(c.localScale);
    // The local position adds to the anchored place, and scale works outward from the pivot. In
    // the last case the pivot stays at (500, 1000) while the size becomes 100 * 0.5 = 50 by 100 *
    // 2 = 200.
    ExpectBox(UiRect::Place(parent, r, o->transform()), c.min, c.max);
  }
}

TEST(UiLayout, ParentScaleShrinksChildrenAndAlphaGroupsMultiply) {
  Stage stage;
  World& w = stage.world();
  SceneObject* root = w.CreateObject("ui");
  root->Add<Canvas>();
  SceneObject* window = w.CreateObject("window", root);  // no UiRect: fills the canvas
  window->Add<AlphaGroup>()->alpha = 0.5f;
  window->transform().SetLocalScale(Vec3(0.5f));
  SceneObject* button = w.CreateObject("button", window);
  auto* r = button->Add<UiRect>();
  r->anchoredPos = {200, 0};
  r->size = {100, 100};
  button->Add<AlphaGroup>()->alpha = 0.5f;

  UiBox box;
  ASSERT_TRUE(UiSystem::BoxOf(*button, box));
  // The window shrinks to half about the screen centre (540, 960); the button with it.
  ExpectBox(box, {540 + 100 - 25, 960 - 25}, {540 + 100 + 25, 960 + 25});
  // Starts at a value no alpha takes, so a walk that never reaches the button fails. Reaching it
  // gives 0.5 * 0.5 = 0.25.
  float alpha = -1;
  UiSystem::Walk(*root->Get<Canvas>(), [&](SceneObject& o, const UiBox&, float a) {
    if (&o == button) alpha = a;
  });
  EXPECT_FLOAT_EQ(alpha, 0.25f);
}

TEST(UiLayout, DrawListFollowsCanvasOrderThenTreeOrderAndSkipsHiddenObjects) {
  Stage stage;
  World& w = stage.world();
  auto canvas = [&](const char* name, int order) {
    SceneObject* o = w.CreateObject(name);
    o->Add<Canvas>()->order = order;
    return o;
  };
  auto image = [&](SceneObject* parent, const char* name, Color color) {
    SceneObject* o = w.CreateObject(name, parent);
    o->Add<Image>()->color = color;
    return o;
  };
  // Created in the opposite order to their draw order, so a list in creation order would put the
  // blue tip first.
  SceneObject* top = canvas("top", 3);
  SceneObject* bottom = canvas("bottom", 0);
  image(top, "tip", {0, 0, 1, 1});
  SceneObject* back = image(bottom, "back", {1, 0, 0, 1});
  image(back, "front", {0, 1, 0, 1});
  image(bottom, "hidden", {1, 1, 1, 1})->SetActive(false);
  image(bottom, "clear", {1, 1, 1, 0});

  auto items = UiSystem::Of(w).DrawList();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(items[1].color, Color(0, 1, 0, 1));
  EXPECT_EQ(items[2].color, Color(0, 0, 1, 1));
  // The back image is given no rect of its own, so it covers the whole 1080x1920 canvas, halved to
  // pixels by the scale.
  EXPECT_EQ(items[0].max, Vec2(540, 960));  // screen pixels
}

// Canvases of one order draw in the order they were last enabled, whatever was enabled,
// disabled or destroyed in between.
TEST(UiLayout, CanvasesOfOneOrderDrawInTheOrderTheyWereEnabled) {
  Stage stage;
  World& w = stage.world();
  std::vector<Canvas*> c;
  for (int i = 0; i < 6; ++i) c.push_back(w.CreateObject("c" + std::to_string(i))->Add<Canvas>());
  // The order field outranks enabling time: c5 stays first although it is created last, and again
  // after it is the last one enabled below.
  c[5]->order = -1;
  auto order = [&] {
    std::string names;
    for (Canvas* canvas : UiSystem::Of(w).DrawOrder()) names += canvas->object().name() + " ";
    return names;
  };
  EXPECT_EQ(order(), "c5 c0 c1 c2 c3 c4 ");
  c[1]->SetEnabled(false);
  EXPECT_EQ(order(), "c5 c0 c2 c3 c4 ");
  c[0]->SetEnabled(false);
  c[0]->SetEnabled(true);
  EXPECT_EQ(order(), "c5 c2 c3 c4 c0 ");
  c[1]->SetEnabled(true);
  c[2]->object().SetActive(false);
  EXPECT_EQ(order(), "c5 c3 c4 c0 c1 ");
  w.Destroy(&c[3]->object());
  stage.Tick();
  // c4 is off while c2 comes back, so c2 joins the end behind c1 and c4 then goes behind c2.
  c[4]->SetEnabled(false);
  c[2]->object().SetActive(true);
  c[4]->SetEnabled(true);
  c[5]->SetEnabled(false);
  c[5]->SetEnabled(true);
  EXPECT_EQ(order(), "c5 c0 c1 c2 c4 ");
}

TEST(UiLayout, WorldCanvasesDrawThroughTheCameraBeneathTheScreenCanvases) {
  Stage stage;
  World& w = stage.world();
  auto* camera = w.CreateObject("camera")->Add<Camera>();
  camera->isMain = true;
  SceneObject* screen = w.CreateObject("screen");
  screen->Add<Canvas>();
  w.CreateObject("panel", screen)->Add<Image>();
  auto bar = [&](const char* name, Vec3 at) {
    SceneObject* o = w.CreateObject(name);
    o->transform().SetPosition(at);
    o->Add<Canvas>()->space = CanvasSpace::World;
    o->Add<UiRect>()->size = {2, 0.5f};
    w.CreateObject("fill", o)->Add<Image>()->color = {1, 0, 0, 1};
  };
  bar("ahead", {0, 0, 10});
  bar("behind", {0, 0, -10});

  auto items = UiSystem::Of(w).DrawList(camera);
  // The bar at z = -10 is behind the camera and is dropped, leaving the bar ahead and the screen
  // panel. Red coming first shows the layering, since the screen canvas was created before either
  // bar.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].color, Color(1, 0, 0, 1));
  Vec2 centre = (items[0].min + items[0].max) * 0.5f;
  EXPECT_NEAR(centre.x, 270, 0.5f);
  EXPECT_NEAR(centre.y, 480, 0.5f);
  EXPECT_GT(items[0].corners[1].x, items[0].corners[0].x);  // not mirrored
  EXPECT_EQ(UiSystem::Of(w).DrawList().size(), 1u) << "no camera: only the screen canvas";
}

TEST(UiLayout, AnUnchangedScreenIsListedAndLaidOutWithoutAllocating) {
  // Without a counting allocator, a difference of zero further down would prove nothing.
  ASSERT_TRUE(AllocationsCounted());  // this test program links the counting allocator
  Stage stage;
  World& w = stage.world();
  SceneObject* screen = w.CreateObject("screen");
  screen->Add<Canvas>();
  w.CreateObject("panel", screen)->Add<Image>();
  auto* label = w.CreateObject("label", screen)->Add<Text>();
  label->text = "Gold <color=#FFD700>120</color>\nand a second line";
  // What the renderer's 2D layer is given each frame, into buffers kept from frame to frame.
  std::vector<UiDrawItem> items;
  std::vector<TextSpan> spans;
  Canvas2D canvas;
  auto draw = [&] {
    UiSystem::Of(w).DrawList(nullptr, items);
    canvas.Clear();
    for (const UiDrawItem& item : items) {
      if (item.kind == UiDrawItem::Kind::Quad) {
        canvas.DrawQuad(item.corners, item.color);
        continue;
      }
      // Clearing a vector keeps its capacity, so refilling it with the same number of spans needs
      // no new storage.
      spans.clear();
      for (const TextRun& run : item.runs) spans.push_back({run.text, run.color});
      canvas.DrawText(spans, {item.min.x, item.min.y, 300, 100}, item.fontSize, TextAlign::Center);
    }
  };
  draw();  // the first frame makes the glyphs and the buffers' room
  // Kept to show that the counted frames draw as much as the first one; frames that drew nothing
  // would not allocate either.
  const size_t quads = canvas.quadCount();
  const uint64_t before = AllocationCount();
  for (int frame = 0; frame < 3; ++frame) draw();
  EXPECT_EQ(AllocationCount() - before, 0u);
  EXPECT_EQ(canvas.quadCount(), quads);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].runs.size(), 3u) << "the label's runs: white, gold, white";
}

TEST(Image, FillIsClampedToTheWidth) {
  Stage stage;
  auto* image = stage.world().CreateObject("bar")->Add<Image>();
  const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {-1, 0}, {3, 1}, {1, 1}};
  for (auto [in, out] : cases) {
    image->SetFill(in);
    EXPECT_FLOAT_EQ(image->fill(), out) << in;
  }
}

TEST(Text, ColourMarkupSplitsTheTextIntoRuns) {
  // The base alpha of 0.5 shows what a tag inherits: six digits replace the colour and keep this
  // alpha.
  const Color white{1, 1, 1, 0.5f}, red{1, 0, 0, 0.5f}, green{0, 1, 0, 0.5f};
  // Eight digits bring their own alpha: 0x80 is 128, and 128 / 255 replaces the base 0.5 without
  // being multiplied by it.
  const Color halfBlue{0, 0, 1, 128 / 255.0f};
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  // Tags nest, so closing the green one returns to red and not to the base colour. An unclosed tag
  // colours the rest of the text. A colour name in place of hex digits, or a closing tag with
  // nothing open, stays in the text as written.
  const Case cases[] = {
      {"plain", {{"plain", white}}},
      {"a<color=#FF0000>b</color>c", {{"a", white}, {"b", red}, {"c", white}}},
      {"<color=#ff0000>r<color=#00FF00>g</color>r</color>", {{"r", red}, {"g", green}, {"r", red}}},
      {"<color=#0000FF80>x</color>", {{"x", halfBlue}}},
      {"<color=red>x</color>", {{"<color=red>x</color>", white}}},
      {"end</color>", {{"end</color>", white}}},
      {"<color=#FF0000>open", {{"open", red}}},
      {"中文<color=#00ff00>绿</color>", {{"中文", white}, {"绿", green}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Text::ParseRuns(c.text, white), c.runs) << c.text;
}

// Text, colour and markup are plain fields with no setter to signal a change, so Runs has to
// notice an edit by itself on its next call, even when runs were already made.
TEST(Text, KeptRunsFollowEditsOfTheTextColourAndMarkup) {
  Stage stage;
  auto* label = stage.world().CreateObject("label")->Add<Text>();
  const Color red{1, 0, 0, 1};
  label->text = "a<color=#FF0000>b</color>";
  EXPECT_EQ(label->Runs(), (std::vector<TextRun>{{"a", Color(1)}, {"b", red}}));
  label->text = "c";
  EXPECT_EQ(label->Runs(), (std::vector<TextRun>{{"c", Color(1)}}));
  label->color = {0, 1, 0, 0.5f};
  EXPECT_EQ(label->Runs(), (std::vector<TextRun>{{"c", label->color}}));
  label->text = "<color=#FF0000>d</color>";
  // With markup off the tags are ordinary characters, so one run holds the whole string in the
  // label's own colour.
  label->markup = false;
  EXPECT_EQ(label->Runs(), (std::vector<TextRun>{{label->text, label->color}}));
  label->text.clear();
  EXPECT_TRUE(label->Runs().empty());
}

struct Counter {
  int calls = 0;
  void Hit() { ++calls; }
};

TEST(Listener, IdentityIsTheObjectAndMethodAndListsCallACopy) {
  Counter a, b;
  // Listeners built separately from the same object and method are equal, which lets Remove find
  // one without a kept handle.
  EXPECT_EQ(Listener<>::Of<&Counter::Hit>(&a), Listener<>::Of<&Counter::Hit>(&a));
  EXPECT_FALSE(Listener<>::Of<&Counter::Hit>(&a) == Listener<>::Of<&Counter::Hit>(&b));
  auto closure = Listener<>::FromFunction([] {});
  EXPECT_EQ(closure, closure);
  EXPECT_FALSE(closure == Listener<>::FromFunction([] {}));

  ListenerList<> list;
  list.Add(Listener<>::Of<&Counter::Hit>(&a));
  // A listener that removes the others during a call: they still run in that call.
  list.Add(Listener<>::FromFunction([&] { list.RemoveAll(); }));
  list.Add(Listener<>::Of<&Counter::Hit>(&b));
  list.Invoke();
  // The second call finds the list empty. A count of 1 and not 2 for a shows that the removal took
  // hold; 1 and not 0 for b shows that the first call still reached it.
  list.Invoke();
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 1);

  list.Add(Listener<>::Of<&Counter::Hit>(&a));
  list.Add(Listener<>::Of<&Counter::Hit>(&a));
  // One Remove has to undo both adds; the check holds whether the list refuses duplicates or
  // removes every match.
  list.Remove(Listener<>::Of<&Counter::Hit>(&a));
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace engine
