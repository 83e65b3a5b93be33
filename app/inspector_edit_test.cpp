// A field edited the way the inspector edits it changes the game: an enemy whose volleys are cut
// from four shots to one fires far fewer bullets at the raised shield.
#include <gtest/gtest.h>

#include "app/level_stage.h"
#include "engine/inspector/field_edit.h"

namespace app {
namespace {

TEST(InspectorEdit, OneShotAVolleyFiresFewerBulletsThanFour) {
  LevelStage level;
  level.Boot();
  for (int i = 0; i < 3; ++i) level.enemy(i).SetActive(false);
  level.hero().transform().SetPosition({-2, 0, -8});
  level.stage.Tick(level.Frames(0.5f));
  game::Enemy& enemy = level.enemy(3);
  level.Press(enemy.transform().position());
  int four = 0;
  level.TickCountingShots(level.Frames(12), four);

  const engine::FieldInfo* field = engine::FieldEdit::Find(level.world(), enemy, "attackNumber");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(engine::FieldEdit::Value(enemy, *field), engine::Json(4));
  EXPECT_EQ(engine::FieldEdit::Apply(enemy, *field, 1), "");
  EXPECT_EQ(enemy.attackNumber, 1);
  level.TickCountingShots(level.Frames(1), four);  // the volley under way ends as it began
  int one = 0;
  level.TickCountingShots(level.Frames(12), one);

  EXPECT_GE(four, 12);
  EXPECT_GE(one, 2);
  EXPECT_LE(one * 2, four) << "four a volley: " << four << ", one a volley: " << one;
}

}  // namespace
}  // namespace app
