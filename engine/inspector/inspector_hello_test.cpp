// Hello, tools: what frames cost, frame by frame, and a live component's field edited the way
// the inspector edits it, checked as a template's value is.
#include <gtest/gtest.h>

#include "engine/assets/component_registry.h"
#include "engine/inspector/tools.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

struct Turret : Component {
  float interval = 1.5f;
  static void Describe(Fields<Turret>& f) {
    f.Add("interval", &Turret::interval, FieldRange{0.1, 10});
  }
};

TEST(ToolsHello, FramesAreRecordedAndAFieldIsEditedWithinItsRange) {
  Stage stage({.setup = [](World& w) { ComponentRegistry::Of(w).Register<Turret>(); }});
  FrameStats& stats = FrameStats::Of(stage.world());
  stage.Tick(4);
  ASSERT_EQ(stats.size(), 3u) << "each frame records the one before it";
  EXPECT_EQ(stats.newest()->frame, 2);
  EXPECT_GE(stats.newest()->CpuSeconds(), 0);

  auto* turret = stage.world().CreateObject("Turret")->Add<Turret>();
  const FieldInfo* interval = FieldEdit::Find(stage.world(), *turret, "interval");
  ASSERT_NE(interval, nullptr);
  EXPECT_EQ(FieldEdit::Apply(*turret, *interval, 0.5), "");
  EXPECT_EQ(turret->interval, 0.5f);
  EXPECT_NE(FieldEdit::Apply(*turret, *interval, 50), "") << "out of range: refused";
  EXPECT_EQ(turret->interval, 0.5f);
  EXPECT_EQ(FieldEdit::Value(*turret, *interval), Json(0.5));
}

}  // namespace
}  // namespace engine
