// Broken settings: each bad field is one error line naming the file, the field and the value; that
// field alone keeps its default and every other field still loads. A file that cannot be read is
// one line and Load says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace engine {
namespace {

// Every field given with a good value; each case spoils one.
constexpr const char* kGood = R"({
  "kind": "settings", "tags": ["Untagged", "Player"], "layers": ["Default", "Player", "Ghost", "Spare"],
  "raycastIgnoredLayers": ["Ghost"], "layerCollisionsIgnored": [["Player", "Ghost"]],
  "gravity": [0, -5, 0], "fixedStep": 0.01, "referenceResolution": [720, 1280],
  "render": {"msaa": 2, "shadowMapSize": 1024, "vsync": false, "font": "f.ttf"},
  "services": {"attribution": {"appToken": "t"}, "appEvents": {"applicationId": "a"}}})";

// The pointer in error can go deeper than field: replacing "/gravity" as a whole with [0, "down",
// 0] is reported at "/gravity/1", the element that is wrong.
struct Case {
  const char* field;  // a JSON pointer
  const char* value;  // JSON text put there
  const char* error;  // after "settings.json: "
};

// Every value has to be valid JSON by itself, since the test parses it before putting it in place;
// only its type or range is bad.
const Case kCases[] = {
    {"/fixedStep", "0", "/fixedStep: 0 is out of range (0.001 to 0.1); the default 0.02 is used"},
    {"/fixedStep", "-0.02",
     "/fixedStep: -0.02 is out of range (0.001 to 0.1); the default 0.02 is used"},
    {"/fixedStep", "1e-9",
     "/fixedStep: 1e-9 is out of range (0.001 to 0.1); the default 0.02 is used"},
    {"/fixedStep", "1e30",
     "/fixedStep: 1e30 is out of range (0.001 to 0.1); the default 0.02 is used"},
    {"/fixedStep", "false", "/fixedStep: false is not a number; the default 0.02 is used"},
    {"/gravity", "[0, \"down\", 0]",
     "/gravity/1: \"down\" is not a number; the default [0, -9.81, 0] is used"},
    {"/gravity", "[0, 1e300, 0]",
     "/gravity/1: 1e300 is out of range (-1000 to 1000); the default [0, -9.81, 0] is used"},
    {"/gravity", "9.81",
     "/gravity: 9.81 is not a list of 3 numbers; the default [0, -9.81, 0] is used"},
    {"/referenceResolution", "[0, 1920]",
     "/referenceResolution/0: 0 is out of range (1 to 16384); the default [1080, 1920] is used"},
    {"/tags", "\"Player\"", "/tags: \"Player\" is not a list; the default [\"Untagged\"] is used"},
    {"/tags/1", "3", "/tags/1: 3 is not a text; the tag is left out"},
    {"/layers", "{}", "/layers: {} is not a list; the default [\"Default\"] is used"},
    {"/layers/3", "null", "/layers/3: null is not a text; the layer is left unnamed"},
    {"/raycastIgnoredLayers/0", "\"Lava\"",
     "/raycastIgnoredLayers/0: \"Lava\" is not a layer; the layer is left out"},
    {"/layerCollisionsIgnored/0/1", "7",
     "/layerCollisionsIgnored/0/1: 7 is not a text; the pair is left out"},
    {"/layerCollisionsIgnored/0", "[\"Player\"]",
     "/layerCollisionsIgnored/0: [\"Player\"] is not a pair of layer names; the pair is left out"},
    {"/render", "[]", "/render: [] is not an object; the default {} is used"},
    {"/render/msaa", "1e12", "/render/msaa: 1e12 is out of range (0 to 16); the default 4 is used"},
    {"/render/shadowMapSize", "-4",
     "/render/shadowMapSize: -4 is out of range (16 to 8192); the default 2048 is used"},
    {"/render/vsync", "\"yes\"",
     "/render/vsync: \"yes\" is not true or false; the default true is used"},
    {"/services", "3", "/services: 3 is not an object; the default {} is used"},
    {"/services/attribution/appToken", "12",
     "/services/attribution/appToken: 12 is not a text; the default none is used"},
    {"/services/appEvents", "\"x\"",
     "/services/appEvents: \"x\" is not an object; the default {} is used"},
};

TEST(BadSettings, EachBadFieldIsOneLineAndOnlyThatFieldTakesItsDefault) {
  Settings good;
  // The unspoiled settings are the reference for the mask and section comparisons below, so the
  // test stops here if they do not load.
  ASSERT_TRUE(good.LoadText(kGood));
  for (const Case& c : kCases) {
    // Parsed afresh for each case, so that one case's bad value never carries over into the next.
    nlohmann::json j = nlohmann::json::parse(kGood);
    j[nlohmann::json::json_pointer(c.field)] = nlohmann::json::parse(c.value);
    LogCapture log;
    Settings s;
    // A bad field is no failure of the load: LoadText still returns true.
    EXPECT_TRUE(s.LoadText(j.dump())) << c.field;
    // Comparing the whole list also catches a second line, such as a follow-on error from a field
    // that depends on the spoiled one.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{std::string("settings.json: ") + c.error});
    std::string field = c.field;
    // True when the spoiled pointer begins with name, so "/tags" covers both "/tags" and
    // "/tags/1". "/layers" does not match "/layerCollisionsIgnored", which differs at the seventh
    // character.
    auto touched = [&](const char* name) { return field.rfind(name, 0) == 0; };
    // Every field the case did not spoil is as the good file says.
    EXPECT_FLOAT_EQ(s.fixedStep, touched("/fixedStep") ? 0.02f : 0.01f) << c.field;
    // One bad element costs the whole vector: [0, "down", 0] gives the default (0, -9.81, 0), with
    // nothing kept from the list.
    EXPECT_EQ(s.gravity, touched("/gravity") ? Vec3(0, -9.81f, 0) : Vec3(0, -5, 0)) << c.field;
    EXPECT_EQ(s.referenceResolution,
              touched("/referenceResolution") ? Vec2(1080, 1920) : Vec2(720, 1280));
    // "Player" is the tag at index 1, so it is lost both when the list is replaced and when
    // "/tags/1" alone is refused.
    EXPECT_EQ(s.HasTag("Player"), !touched("/tags")) << c.field;
    // Without the layers the rules naming them are not read (the one line said why).
    bool layersGone = field == "/layers";
    // Spoiling "/layers/3" leaves Ghost at index 2; only the loss of the whole list makes the
    // lookup give -1.
    EXPECT_EQ(s.LayerIndex("Ghost"), layersGone ? -1 : 2) << c.field;
    EXPECT_EQ(s.LayerIndex("Spare"), touched("/layers") ? -1 : 3) << c.field;
    bool raycastKept = !layersGone && !touched("/raycastIgnoredLayers");
    EXPECT_EQ(s.defaultRaycastMask() == good.defaultRaycastMask(), raycastKept) << c.field;
    bool pairKept = !layersGone && !touched("/layerCollisionsIgnored");
    // Layers 1 and 2 are Player and Ghost in the good text. The pair turns their collision off, so
    // they collide exactly when the pair was dropped.
    EXPECT_EQ(s.LayersCollide(1, 2), !pairKept) << c.field;
    // A refused field inside a section changes that section's text too, so "/render/msaa" counts
    // here just as "/render" does.
    EXPECT_EQ(s.Section("render") == good.Section("render"), !touched("/render")) << c.field;
    EXPECT_EQ(s.Section("services") == good.Section("services"), !touched("/services")) << c.field;
  }
}

TEST(BadSettings, ARefusedSectionFieldIsLeftOutForItsModule) {
  LogCapture log;
  Settings s;
  ASSERT_TRUE(s.LoadText(R"({"render": {"msaa": "many", "vsync": false}})"));
  // The refused msaa is absent, not replaced by a default, so whoever reads the section has to
  // cope with the missing key.
  EXPECT_EQ(s.Section("render"), R"({"vsync":false})");
}

TEST(BadSettings, AFileThatCannotBeReadIsOneLineAndLoadFails) {
  auto dir = std::filesystem::temp_directory_path() / "shieldrush-bad-settings";
  // Makes the parent directory as well, which the streams below need, and a directory whose name
  // looks like a file's, for the "not a file" case.
  std::filesystem::create_directories(dir / "folder.json");
  std::ofstream(dir / "broken.json") << "{\"tags\": [";
  std::ofstream(dir / "list.json") << "[1, 2]";
  // The brackets balance, so this is well-formed JSON and its depth alone, far over 512, is the
  // reason to refuse it.
  std::ofstream(dir / "deep.json")
      << "{\"tags\": " << std::string(100000, '[') << std::string(100000, ']') << "}";
  // missing.json is deliberately not created above.
  const std::pair<std::string, std::string> cases[] = {
      {"missing.json", ": cannot read the settings (no such file)"},
      {"folder.json", ": cannot read the settings (not a file)"},
      {"broken.json", ": the settings are not a JSON object"},
      {"list.json", ": the settings are not a JSON object"},
      {"deep.json", ": the file nests deeper than 512 levels; the settings are not read"},
  };
  for (const auto& [name, why] : cases) {
    std::string path = (dir / name).string();
    LogCapture log;
    Settings s;
    EXPECT_FALSE(s.Load(path)) << name;
    EXPECT_FALSE(s.loaded());
    // Load puts the full path it was given before the reason, where LoadText writes
    // "settings.json".
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{path + why});
  }
  // The checks in the loop are EXPECTs, which do not end the test, so the directory is removed
  // even after a failed one.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
