// Editing a live component's described fields: values checked as a file's are.
#include "engine/inspector/field_edit.h"

#include <gtest/gtest.h>

#include "engine/assets/component_registry.h"
#include "engine/core/enum_table.h"
#include "engine/core/world.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

enum class Mood { Calm, Angry };
// The names "mood" is read and written by; the field's choices list them in this order.
constexpr auto NamesOf(Mood) {
  return MakeEnumNames<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
}

// A component with one field for each kind of value under test. ReadsEveryKindAsJson expects these
// initial values, so a change here needs the same change there.
class Tunable : public Component {
 public:
  float interval = 1.5f;
  int shots = 4;
  bool armed = true;
  std::string label = "a";
  Vec3 offset{0, 1, 0};
  Mood mood = Mood::Calm;
  std::vector<int> pattern{1, 2};
  Ref<SceneObject> target;
  static void Describe(Fields<Tunable>& f) {
    // The range is why 50 is refused below while 0.5 is taken.
    f.Add("interval", &Tunable::interval, FieldRange{0.1, 10})
        .Add("shots", &Tunable::shots)
        .Add("armed", &Tunable::armed)
        .Add("label", &Tunable::label)
        .Add("offset", &Tunable::offset)
        .Add("mood", &Tunable::mood)
        .Add("pattern", &Tunable::pattern)
        .Add("target", &Tunable::target);
  }
};

// Registers Tunable before any lookup, since Find sees only the types known to this world's
// registry, then puts one on an object for the tests to edit.
class FieldEditTest : public ::testing::Test {
 protected:
  FieldEditTest() {
    ComponentRegistry::Of(stage.world()).Register<Tunable>();
    SceneObject* o = stage.world().CreateObject("tuned");
    tunable = o->Add<Tunable>();
    // The object refers to itself, which gives "target" a known name to read back: {"ref":
    // "tuned"}.
    tunable->target = o;
  }
  std::string Apply(const char* name, const Json& value) {
    const FieldInfo* f = FieldEdit::Find(stage.world(), *tunable, name);
    // EXPECT_NE marks the test failed but lets it run on, so the next line still has to guard
    // against null.
    EXPECT_NE(f, nullptr) << name;
    return f ? FieldEdit::Apply(*tunable, *f, value) : "no field";
  }
  Json Value(const char* name) {
    // Find's result is dereferenced unchecked, so the name must be one that Describe adds.
    return FieldEdit::Value(*tunable, *FieldEdit::Find(stage.world(), *tunable, name));
  }
  Stage stage;
  Tunable* tunable = nullptr;
};

TEST_F(FieldEditTest, ReadsEveryKindAsJson) {
  EXPECT_FLOAT_EQ(Value("interval").get<float>(), 1.5f);
  EXPECT_EQ(Value("shots"), Json(4));
  EXPECT_EQ(Value("armed"), Json(true));
  EXPECT_EQ(Value("label"), Json("a"));
  EXPECT_EQ(Value("offset"), Json::parse("[0, 1, 0]"));
  EXPECT_EQ(Value("mood"), Json("Calm"));
  EXPECT_EQ(Value("pattern"), Json::parse("[1, 2]"));
  EXPECT_EQ(Value("target"), Json::parse(R"({"ref": "tuned"})"));
  const FieldInfo* mood = FieldEdit::Find(stage.world(), *tunable, "mood");
  EXPECT_EQ(mood->choices, (std::vector<std::string>{"Calm", "Angry"}));
}

TEST_F(FieldEditTest, TakesGoodValuesAndRefusesBadOnesKeepingTheField) {
  EXPECT_EQ(Apply("interval", 0.5), "");
  EXPECT_FLOAT_EQ(tunable->interval, 0.5f);
  EXPECT_EQ(Apply("shots", 1), "");
  EXPECT_EQ(tunable->shots, 1);
  EXPECT_EQ(Apply("mood", "Angry"), "");
  EXPECT_EQ(tunable->mood, Mood::Angry);
  EXPECT_EQ(Apply("offset", Json::parse("[1, 2, 3]")), "");
  EXPECT_EQ(tunable->offset, Vec3(1, 2, 3));
  EXPECT_EQ(Apply("pattern", Json::parse("[3, 4, 5]")), "");
  EXPECT_EQ(tunable->pattern, (std::vector<int>{3, 4, 5}));

  // Each entry is wrong in its own way: above the range, text for a number, a fraction for an int,
  // an unknown enum name, two numbers for a Vec3, a bad element after a good one, a number for a
  // bool.
  struct Bad {
    const char* field;
    Json value;
  };
  for (const Bad& bad : {Bad{"interval", 50}, Bad{"interval", "fast"}, Bad{"shots", 1.5},
                         Bad{"mood", "Sleepy"}, Bad{"offset", Json::parse("[1, 2]")},
                         Bad{"pattern", Json::parse("[1, \"x\"]")}, Bad{"armed", 3}}) {
    EXPECT_NE(Apply(bad.field, bad.value), "") << bad.field << " " << bad.value.dump();
  }
  // These are the values set by the good edits above, not the defaults, so a refused edit that
  // reset a field would show as well. In the refused pattern the 1 is readable and only "x" is
  // not, so a list filled in place would show up here.
  EXPECT_FLOAT_EQ(tunable->interval, 0.5f);
  EXPECT_EQ(tunable->shots, 1);
  EXPECT_EQ(tunable->mood, Mood::Angry);
  EXPECT_EQ(tunable->offset, Vec3(1, 2, 3));
  EXPECT_EQ(tunable->pattern, (std::vector<int>{3, 4, 5}));
  EXPECT_TRUE(tunable->armed);
  EXPECT_NE(Apply("interval", 50).find("out of range"), std::string::npos) << Apply("interval", 50);
}

}  // namespace
}  // namespace engine
