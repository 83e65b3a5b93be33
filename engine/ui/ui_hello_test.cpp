// Hello, ui: a button on a screen canvas, clicked by a press and a release at its place. The
// 540x960 window shows the 1080x1920 reference canvas at half size.
#include <gtest/gtest.h>

#include "engine/testing/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/listener.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

TEST(UiHello, APressAndAReleaseOnAButtonClickIt) {
  Stage stage;
  World& world = stage.world();
  SceneObject* screen = world.CreateObject("Screen");
  screen->Add<Canvas>();
  SceneObject* play = world.CreateObject("Play", screen);
  auto* rect = play->Add<UiRect>();
  rect->anchorLow = rect->anchorHigh = {0.5f, 0.5f};  // the canvas centre
  rect->size = {400, 200};
  play->Add<Image>();  // what a press lands on
  int clicks = 0;
  play->Add<Button>()->AddClickListener(Listener<>::FromFunction([&] { ++clicks; }));

  stage.Press({270, 480});  // the screen's centre
  stage.Release({270, 480});
  stage.Tick();
  EXPECT_EQ(clicks, 1);

  stage.Press({270, 480});
  stage.Release({20, 20});  // let go beside it: no click
  stage.Tick();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
