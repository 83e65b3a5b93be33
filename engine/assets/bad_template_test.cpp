// Broken templates and scenes: each fault is one error line naming the file and the JSON pointer
// of the value; the object or component it belongs to keeps its default or is left out, and the
// rest of the tree is built.
#include <gtest/gtest.h>

#include <regex>

#include "engine/assets/component_registry.h"
#include "engine/assets/object_builder.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"

namespace engine {

// The int8_t base splits bad numbers into two faults: 300 does not fit -128 to 127 and is out of
// range, while 5 fits but is not a member.
enum class Stance : int8_t { Calm, Angry };
constexpr auto NamesOf(Stance) {
  return MakeEnumNames<Stance>("Stance", {{"Calm", Stance::Calm}, {"Angry", Stance::Angry}});
}

// Has a field of each kind the cases spoil: numbers, a whole number, a limited number, an enum,
// lists, references and a colour. The defaults here are repeated in
// EachFaultIsOneLineAndTheRestIsBuilt and must change together with it.
struct Guard : Component {
  float range = 1;
  int shots = 3;
  float reach = 2;
  Stance stance = Stance::Calm;
  // Not empty by default, so that a list read halfway, such as [1, 2, null], can be told from one
  // left untouched.
  std::vector<float> steps{0.5f};
  std::vector<Ref<SceneObject>> posts;
  Vec4 colour{1, 1, 1, 1};
  // The strings are both the JSON keys and the names in the error lines. Only reach has limits of
  // its own, so 80 is refused there while range is bounded just by what a float holds.
  static void Describe(Fields<Guard>& f) {
    f.Add("range", &Guard::range)
        .Add("shots", &Guard::shots)
        .Add("reach", &Guard::reach, FieldRange{0, 50})
        .Add("stance", &Guard::stance)
        .Add("steps", &Guard::steps)
        .Add("posts", &Guard::posts)
        .Add("colour", &Guard::colour);
  }
};

namespace {

// The body is pasted behind "name": "Case" in the same JSON object. A body with its own "name"
// replaces that one, as the later of two equal keys wins in the parser; this is how the case with
// the name 7 works.
struct Case {
  const char* body;   // the template's object, "kind" added
  const char* error;  // the one error line, after "Prefab/Case.json: "
};

// The end of each line tells what became of the value: a bad layer is ignored, a child that is 5
// is left out, Guard.range keeps its default. Pointers count from 0 in the file's own lists, and
// numbers appear as the file wrote them, 1e12 and not 1000000000000. The case that places
// "Prefab/Case" depends on the path under which the test writes the file.
const Case kCases[] = {
    {R"("name": "E", "children": [{}, {}, {"name": "C", "layer": 1e12}])",
     "/children/2/layer: 1e12 is out of range (0 to 31); it is ignored"},
    {R"("layer": -1)", "/layer: -1 is out of range (0 to 31); it is ignored"},
    {R"("layer": 2.5)", "/layer: 2.5 is not a whole number; it is ignored"},
    {R"("layer": "Lava")", "/layer: \"Lava\" is not a layer of the settings; it is ignored"},
    {R"("tag": "Boss")", "/tag: \"Boss\" is not a tag of the settings; it is ignored"},
    {R"("name": 7)", "/name: 7 is not a text; it is ignored"},
    {R"("active": "yes")", "/active: \"yes\" is not true or false; it is ignored"},
    {R"("transform": {"position": [1, "x", 3]})",
     "/transform/position/1: \"x\" is not a number; it is ignored"},
    {R"("transform": {"scale": 1e30})",
     "/transform/scale: 1e30 is out of range (-1e6 to 1e6); it is ignored"},
    {R"("transform": [0, 0, 0])", "/transform: [0,0,0] is not an object; it is ignored"},
    {R"("children": [5])", "/children/0: 5 is not an object; it is left out"},
    {R"("children": {"name": "x"})", "/children: {\"name\":\"x\"} is not a list; it is ignored"},
    {R"("components": [7])", "/components/0: 7 is not a component; it is left out"},
    {R"("components": [{"range": 2}])",
     "/components/0: a component without a \"type\" is left out (on Case)"},
    {R"("components": [{"type": 3}])", "/components/0/type: 3 is not a text; it is ignored"},
    {R"("components": [{"type": "Guard", "range": "far"}])",
     "/components/0/range: \"far\" is not a number; Guard.range on Case keeps its default"},
    {R"("components": [{"type": "Guard", "range": 1e39}])",
     "/components/0/range: 1e39 is out of range (-3.40282e38 to 3.40282e38); Guard.range on Case "
     "keeps its default"},
    {R"("components": [{"type": "Guard", "shots": 1e12}])",
     "/components/0/shots: 1e12 is out of range (-2147483648 to 2147483647); Guard.shots on Case "
     "keeps its default"},
    {R"("components": [{"type": "Guard", "shots": 18446744073709551615}])",
     "/components/0/shots: 18446744073709551615 is out of range (-2147483648 to 2147483647); "
     "Guard.shots on Case keeps its default"},
    {R"("components": [{"type": "Guard", "reach": 80}])",
     "/components/0/reach: 80 is out of range (0 to 50); Guard.reach on Case keeps its default"},
    {R"("components": [{"type": "Guard", "stance": 300}])",
     "/components/0/stance: 300 is out of range (-128 to 127); Guard.stance on Case keeps its "
     "default"},
    {R"("components": [{"type": "Guard", "stance": 5}])",
     "/components/0/stance: 5 is not a member; Guard.stance on Case keeps its default"},
    {R"("components": [{"type": "Guard", "stance": "Sleepy"}])",
     "/components/0/stance: \"Sleepy\" is not a member; Guard.stance on Case keeps its default"},
    {R"("components": [{"type": "Guard", "stance": [1]}])",
     "/components/0/stance: [1] is not a member name or number; Guard.stance on Case keeps its "
     "default"},
    {R"("components": [{"type": "Guard", "steps": [1, 2, null]}])",
     "/components/0/steps/2: null is not a number; Guard.steps on Case keeps its default"},
    {R"("children": [{"name": "P"}], "components": [{"type": "Guard", "posts": [{"ref": "P"}, 4]}])",
     "/components/0/posts/1: 4 is not a reference {\"ref\": \"path\"} or null; Guard.posts on Case "
     "keeps its default"},
    {R"("components": [{"type": "Guard", "colour": "#12345G"}])",
     "/components/0/colour: \"#12345G\" is not a colour #RRGGBB or #RRGGBBAA; Guard.colour on Case "
     "keeps its default"},
    {R"("components": [{"type": "Guard", "enabled": 0}])",
     "/components/0/enabled: 0 is not true or false; it is ignored"},
    {R"("children": [{"template": "Prefab/Case"}])",
     "/children/0/template: \"Prefab/Case\" places itself (Prefab/Case > Prefab/Case); it is left "
     "out"},
    {R"("children": [{"template": "Prefab/Gone"}])",
     "/children/0/template: missing template Prefab/Gone; it is left out"},
    {R"("children": [{"template": ["Prefab/Case"]}])",
     "/children/0/template: [\"Prefab/Case\"] is not a text; it is ignored"},
};

// A test writes its files first, then calls Start, then Place or LoadScene. The folder is declared
// before the stage so that it is destroyed after it.
struct BadTemplate : ::testing::Test {
  TempAssets files;
  std::unique_ptr<Stage> stage;
  void SetUp() override {
    // "Boss" and "Lava" are missing from these lists on purpose; the cases for unknown tags and
    // layers rest on that.
    files.Write("settings.json", R"({"tags": ["Enemy"], "layers": ["Default", "Enemy"]})");
  }
  void Start() {
    // The old stage goes before the new one is built; assignment alone would have both alive for a
    // moment. A fresh stage also brings an empty log and loads a rewritten file anew.
    stage.reset();
    stage = std::make_unique<Stage>(Stage::Options{.assetsDir = files.dir(), .setup = [](World& w) {
                                                     ComponentRegistry::Of(w).Register<Guard>();
                                                   }});
  }
  // Prefab/T0 to T<levels - 1>, each placing the next twice, and a leaf T<levels>.
  void WriteMultiplying(int levels) {
    // With levels = 2, T0 places T1 twice and each T1 places T2 twice: 1 + 2 + 4 = 7 objects from
    // three files. The leaves number 2^levels.
    for (int i = 0; i < levels; ++i) {
      std::string next = "Prefab/T" + std::to_string(i + 1);
      files.Write("Prefab/T" + std::to_string(i) + ".json",
                  R"({"kind": "template", "name": "T", "children": [{"template": ")" + next +
                      R"("}, {"template": ")" + next + R"("}]})");
    }
    // Ends the chain; without it the last level would name a missing template and add an error of
    // its own.
    files.Write("Prefab/T" + std::to_string(levels) + ".json",
                R"({"kind": "template", "name": "Leaf"})");
  }
  // Needs Start to have run, since it uses the stage. Returns null when the template does not
  // load, which callers must check.
  SceneObject* Place(const char* path) {
    const Asset* asset = Resources::Of(stage->world()).Load(path, AssetKind::Template);
    return asset ? Instantiate(stage->world(), *asset) : nullptr;
  }
};

TEST_F(BadTemplate, EachFaultIsOneLineAndTheRestIsBuilt) {
  for (const Case& c : kCases) {
    files.Write("Prefab/Case.json",
                std::string(R"({"kind": "template", "name": "Case", )") + c.body + "}");
    // Has to follow the Write above, and gives each case its own log, so one case's lines cannot
    // count for the next.
    Start();
    SceneObject* o = Place("Prefab/Case");
    ASSERT_NE(o, nullptr) << c.body;
    // The whole list is compared, so a second line caused by the same fault fails the case just as
    // a wrong text does.
    EXPECT_EQ(stage->log().Texts(LogLevel::Error),
              std::vector<std::string>{std::string("Prefab/Case.json: ") + c.error})
        << c.body;
    // A component with a refused field is still there, with that field at its default.
    if (Guard* g = o->Get<Guard>()) {
      // All fields can be checked for every case because no body sets a Guard field to a good
      // value; the only one it names is the refused one. Cases without a Guard skip this block.
      EXPECT_FLOAT_EQ(g->range, 1) << c.body;
      EXPECT_EQ(g->shots, 3) << c.body;
      EXPECT_FLOAT_EQ(g->reach, 2) << c.body;
      EXPECT_EQ(g->stance, Stance::Calm) << c.body;
      EXPECT_EQ(g->steps, std::vector<float>{0.5f}) << c.body;
      EXPECT_TRUE(g->posts.empty()) << c.body;
      EXPECT_EQ(g->colour, Vec4(1, 1, 1, 1)) << c.body;
    }
    // Runs frames on the damaged tree, so that a half-built object which only fails when updated
    // is noticed too.
    stage->Tick(2);  // the game goes on
  }
}

TEST_F(BadTemplate, TemplatesPlacingEachOtherAreOneLine) {
  files.Write("Prefab/A.json", R"({"kind": "template", "name": "A", "children": [
      {"name": "Keep"}, {"template": "Prefab/B"}]})");
  files.Write("Prefab/B.json", R"({"kind": "template", "name": "B", "children": [
      {"template": "Prefab/A"}]})");
  Start();
  SceneObject* a = Place("Prefab/A");
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a->Find("Keep"), nullptr);
  // Only the inner placement of A is refused: B itself stays, without that child.
  EXPECT_NE(a->Find("B"), nullptr);
  // The line belongs to B.json, the file that holds the refused placement, and the brackets show
  // the chain that led back to A.
  EXPECT_EQ(stage->log().Texts(LogLevel::Error),
            std::vector<std::string>{"Prefab/B.json: /children/0/template: \"Prefab/A\" places "
                                     "itself (Prefab/A > Prefab/B > Prefab/A); it is left out"});
}

TEST_F(BadTemplate, NestingPastTheLimitIsOneLine) {
  std::string deep = R"({"name": "Leaf"})";
  // Wraps the text from the inside out, each turn adding one object around it. Seventy turns pass
  // the limit of 64, and a single line is due because the object that is refused takes everything
  // below it along.
  for (int i = 0; i < 70; ++i) deep = R"({"name": "N", "children": [)" + deep + "]}";
  files.Write("Prefab/Deep.json",
              R"({"kind": "template", "name": "Deep", "children": [)" + deep + "]}");
  Start();
  ASSERT_NE(Place("Prefab/Deep"), nullptr);
  auto errors = stage->log().Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("objects nest deeper than 64; this one is left out"), std::string::npos)
      << errors[0];
  // Searching backwards from position 0 can only match at the very start, so this is a prefix test
  // that does not pin the full, very long pointer.
  EXPECT_EQ(errors[0].rfind("Prefab/Deep.json: /children/0/children/0/", 0), 0u) << errors[0];
}

// A tag or layer the settings lack (a bad list in settings.json) is one line per file and name,
// not one per object that uses it, however often the template is placed.
TEST_F(BadTemplate, ATagTheSettingsLackIsOneLinePerFileAndName) {
  std::string children;
  for (int i = 0; i < 10; ++i)
    children += std::string(i ? ", " : "") + R"({"tag": "Boss", "layer": "Lava"})";
  files.Write("Prefab/Case.json",
              R"({"kind": "template", "tag": "Boss", "children": [)" + children + "]}");
  Start();
  // Each placement uses the tag 11 times and the layer 10 times, so 33 and 30 uses over three
  // placements must shrink to two lines. Each line points to the first use: the root for the tag,
  // child 0 for the layer.
  for (int i = 0; i < 3; ++i) ASSERT_NE(Place("Prefab/Case"), nullptr);
  EXPECT_EQ(stage->log().Texts(LogLevel::Error),
            (std::vector<std::string>{
                "Prefab/Case.json: /tag: \"Boss\" is not a tag of the settings; it is ignored",
                "Prefab/Case.json: /children/0/layer: \"Lava\" is not a layer of the settings; it "
                "is ignored"}));
}

// A file of a thousand faulty values is one fault: its first lines and a count of the rest.
TEST_F(BadTemplate, AThousandFaultsInOneFileAreSummarised) {
  std::string children;
  // Every child's fault has a pointer of its own, so these are a thousand different lines rather
  // than repeats of one name.
  for (int i = 0; i < 1000; ++i) children += std::string(i ? ", " : "") + R"({"layer": 1e12})";
  files.Write("Prefab/Case.json", R"({"kind": "template", "children": [)" + children + "]}");
  Start();
  ASSERT_NE(Place("Prefab/Case"), nullptr);
  auto errors = stage->log().Texts(LogLevel::Error);
  // The lines shown plus one for the summary. The 980 below is 1000 less the 20 shown, so it has
  // to change whenever LogLimit::kShown does.
  ASSERT_EQ(errors.size(), LogLimit::kShown + 1);
  EXPECT_EQ(errors.back(), "Prefab/Case.json: 980 more message(s) like these were not shown");
}

// Templates that each place the next twice: 2^80 objects, which the depth cap lets through.
TEST_F(BadTemplate, ATemplateThatMultipliesIsBoundedWithOneLine) {
  WriteMultiplying(80);
  Start();
  ASSERT_NE(Place("Prefab/T0"), nullptr);
  auto errors = stage->log().Texts(LogLevel::Error);
  // Two lines in a fixed order, the depth limit's first. Both are reported once, although a huge
  // number of branches run into them.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("objects nest deeper than 64; this one is left out"), std::string::npos)
      << errors[0];
  // Drops the depth line, so that errors[0] means the bound's line from here on.
  errors.erase(errors.begin());
  // 100,000 and one for every eight bytes of the few small files.
  std::smatch bound;
  ASSERT_TRUE(std::regex_search(errors[0], bound,
                                std::regex(": the file builds more than (1[0-9]{5}) objects; the "
                                           "templates placed from here on are left out$")))
      << errors[0];
  // Each file has about 100 bytes, so 80 of them add some 1,000 objects to the bound. The margin
  // of 2,000 allows for 16,000 bytes of files.
  EXPECT_LT(std::stoi(bound[1]), 102000);
  stage->Tick(1);
}

// A file that places a template many thousand times, one by one, is no multiplying template: its
// size raises the bound, and it is built whole.
TEST_F(BadTemplate, AFileThatPlacesATemplateThousandsOfTimesIsBuiltWhole) {
  files.Write("Prefab/Four.json", R"({"kind": "template", "name": "F", "children": [
      {"name": "a"}, {"name": "b", "children": [{"name": "c"}]}]})");
  std::string placements;
  // Prefab/Four makes four objects: its root, a, b and c. A placement takes about 29 bytes of
  // text, so the file has some 754,000 bytes and its bound rises by about 94,000, well above the
  // 104,000 objects needed.
  constexpr int kPlaced = 26000;  // 104,000 objects
  for (int i = 0; i < kPlaced; ++i)
    placements += std::string(i ? ", " : "") + R"({"template": "Prefab/Four"})";
  files.Write("Prefab/Crowd.json",
              R"({"kind": "template", "name": "Crowd", "children": [)" + placements + "]}");
  Start();
  SceneObject* crowd = Place("Prefab/Crowd");
  ASSERT_NE(crowd, nullptr);
  // Counts direct children only, one per placement; the path F/b/c below checks that a copy has
  // its inner levels as well.
  EXPECT_EQ(crowd->childCount(), static_cast<size_t>(kPlaced));
  EXPECT_NE(crowd->Find("F/b/c"), nullptr);
  EXPECT_EQ(stage->log().Count(LogLevel::Error), 0u);
}

// A scene that places such a template still gets the rest of its objects, its boot among them.
TEST_F(BadTemplate, ASceneWithATemplateThatMultipliesKeepsItsOtherObjects) {
  WriteMultiplying(40);
  files.Write("Prefab/Root.json", R"({"kind": "template", "name": "Root"})");
  // The multiplying template stands first, so whatever follows is built only if its excess does
  // not end the scene. Root is a template too: it appears only if the objects already spent are
  // not charged to later placements.
  files.Write("scenes/Bomb.json", R"({"kind": "scene", "objects": [
      {"template": "Prefab/T0"}, {"name": "Boot", "children": [{"name": "Child"}]},
      {"template": "Prefab/Root"}]})");
  Start();
  ASSERT_TRUE(LoadScene(stage->world(), "scenes/Bomb"));
  EXPECT_NE(stage->world().activeScene().Find("Boot"), nullptr);
  EXPECT_NE(stage->world().activeScene().Find("Boot/Child"), nullptr);
  EXPECT_NE(stage->world().activeScene().Find("Root"), nullptr) << "a placement after the bomb";
  EXPECT_EQ(stage->log().Count(LogLevel::Error), 2u) << "the depth cap's line and the bound's";
}

// A file nested 100,000 deep (200 KB) would overflow the stack of whatever walks or copies it.
TEST_F(BadTemplate, AFileNestedTooDeepIsRefusedWithOneLine) {
  // The depth sits in a key that has no meaning for templates, so the limit of 512 must hold for
  // the JSON as a whole, not just for nested children. One nested object costs two JSON levels,
  // itself and its list, so the 70 objects of Prefab/Deep in the nesting test above take about 140
  // levels and meet the limit of 64 objects instead.
  const std::string open(100000, '['), close(100000, ']');
  files.Write("Prefab/Deep.json",
              R"({"kind": "template", "name": "Deep", "x": )" + open + close + "}");
  files.Write("Prefab/Case.json",
              R"({"kind": "template", "children": [{"template": "Prefab/Deep"}]})");
  Start();
  ASSERT_NE(Place("Prefab/Case"), nullptr);
  // Refusing the file and failing to place it are two faults in two places: the loader names the
  // file on disk, and the placing template then treats it as missing.
  EXPECT_EQ(stage->log().Texts(LogLevel::Error),
            (std::vector<std::string>{
                "resources: " + files.dir() +
                    "/Prefab/Deep.json nests deeper than 512 levels; it "
                    "is not loaded",
                "Prefab/Case.json: /children/0/template: missing template Prefab/Deep; it is left "
                "out"}));
}

TEST_F(BadTemplate, AFileWhoseKindIsNoTextIsNoTemplate) {
  files.Write("Prefab/Odd.json", R"({"kind": 5, "name": "Odd"})");
  files.Write("Prefab/Case.json",
              R"({"kind": "template", "children": [{"template": "Prefab/Odd"}]})");
  Start();
  ASSERT_NE(Place("Prefab/Case"), nullptr);
  // The line about the kind comes first because Odd.json is loaded while the placement in
  // Case.json is being resolved.
  EXPECT_EQ(
      stage->log().Texts(LogLevel::Error),
      (std::vector<std::string>{
          "Prefab/Odd.json: /kind: 5 is not a text; it is ignored",
          "Prefab/Case.json: /children/0/template: missing template Prefab/Odd; it is left out"}));
}

TEST_F(BadTemplate, ABrokenSceneObjectIsLeftOutAndTheOthersLoad) {
  files.Write("scenes/Bad.json", R"({"kind": "scene", "objects": [
      {"name": "Good"}, "junk", {"name": "Hurt", "layer": {"n": 1}}]})");
  files.Write("scenes/NoList.json", R"({"kind": "scene", "objects": 3})");
  Start();
  // Faulty objects do not make the load fail: the result is true and the rest of the scene is
  // there. "Hurt" stays as well, losing only its layer.
  ASSERT_TRUE(LoadScene(stage->world(), "scenes/Bad"));
  EXPECT_NE(stage->world().activeScene().Find("Good"), nullptr);
  EXPECT_NE(stage->world().activeScene().Find("Hurt"), nullptr);
  EXPECT_EQ(
      stage->log().Texts(LogLevel::Error),
      (std::vector<std::string>{
          "scenes/Bad.json: /objects/1: \"junk\" is not an object; it is left out",
          "scenes/Bad.json: /objects/2/layer: {\"n\":1} is not a whole number; it is ignored"}));
  // Empties the log so that the next comparison sees only the lines of scenes/NoList.
  stage->log().Clear();
  // A list of the wrong type still counts as loaded, with an empty scene, so a caller cannot tell
  // this fault from the return value.
  ASSERT_TRUE(LoadScene(stage->world(), "scenes/NoList"));
  EXPECT_EQ(stage->log().Texts(LogLevel::Error),
            std::vector<std::string>{
                "scenes/NoList.json: /objects: 3 is not a list; the scene is empty"});
  stage->Tick(2);
}

}  // namespace
}  // namespace engine
