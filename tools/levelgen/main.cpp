// levelgen ASSETS_DIR OUT_DIR COUNT...: writes, for each COUNT, a scene scenes/GeneratedCOUNT
// into OUT_DIR: the shipped level with COUNT enemies and COUNT crates laid out on a grid in
// front of the hero, on a ground and within walls grown to fit. The benchmarks play them.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr float kSpacing = 3.0f;    // between enemies on the grid
constexpr float kFirstRow = -4.0f;  // z of the grid's nearest row; the hero starts at z -10
// Added beyond the outermost column on each side and beyond the last row, so the walls stand clear
// of the enemies however large the grid is.
constexpr float kMargin = 4.0f;

// Parsing runs with exceptions turned off, so malformed JSON comes back as a discarded value and
// is reported as false, just like a file that cannot be opened. After such a failure `out` holds
// no usable value.
bool ReadJson(const fs::path& file, json& out) {
  std::ifstream in(file);
  if (!in) return false;
  out = json::parse(in, nullptr, false);
  return !out.is_discarded();
}

// The stream is closed before it is tested, so an error that shows only when the last buffer is
// flushed still counts as a failed write.
bool WriteJson(const fs::path& file, const json& value) {
  std::ofstream out(file, std::ios::trunc);
  out << value.dump(1) << "\n";
  out.close();
  return static_cast<bool>(out);
}

// The result points into the parent's own array, so it holds only until that array is changed or
// replaced. The first match wins. An object without "children" gains a null one here, which loops
// zero times and gives nullptr.
json* Child(json& parent, const std::string& name) {
  for (json& c : parent["children"])
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

void Place(json& object, float x, float y, float z) { object["transform"]["position"] = {x, y, z}; }

// The level template: the shipped one with the crates, the ground and the walls made to fit.
json MakeLevel(json level, int count, const std::string& enemies) {
  // The smallest square that holds the count sets the columns, and the rows are rounded up: 10
  // gives 4 columns and (10 + 3) / 4 = 3 rows. The count must be positive, or the division has a
  // zero divisor; main checks this.
  int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  int rows = (count + columns - 1) / columns;
  // The constants are the least size, so a small count does not shrink the level. For 100, with 10
  // columns and 10 rows, halfWidth is 15 + 4 = 19 and far is -4 + 30 + 4 = 30, while 10 leaves far
  // at 14.3.
  float halfWidth = std::max(6.3f, columns * kSpacing / 2 + kMargin);
  float far = std::max(14.3f, kFirstRow + rows * kSpacing + kMargin);
  float near = -14.3f;
  float length = far - near;
  float middle = (far + near) / 2;
  level["name"] = "Level";
  if (json* ground = Child(level, "Ground")) {
    Place(*ground, 0, 0, middle);
    (*ground)["transform"]["scale"] = {2 * halfWidth + 2, 1, length + 2};
  }
  if (json* walls = Child(level, "Walls")) {
    auto set = [&](const char* name, float x, float z, float sx, float sz) {
      if (json* w = Child(*walls, name)) {
        Place(*w, x, 0.6f, z);
        (*w)["transform"]["scale"] = {sx, 1.2f, sz};
      }
    };
    set("WallLeft", -halfWidth, middle, 0.6f, length);
    set("WallRight", halfWidth, middle, 0.6f, length);
    set("WallFar", 0, far, 2 * halfWidth, 0.6f);
    set("WallNear", 0, near, 2 * halfWidth, 0.6f);
  }
  if (json* crates = Child(level, "Crates")) {
    // A copy, because the list it comes from is replaced below. The first crate is the pattern for
    // all the new ones, and at(0) throws if the array is empty.
    json model = (*crates)["children"].at(0);
    json list = json::array();
    for (int i = 0; i < count; ++i) {
      json crate = model;
      crate["name"] = "Crate" + std::to_string(i + 1);
      // Half a spacing is added in x and z, so each crate stands diagonally between grid points
      // and not on an enemy. With 4 columns, crate index 5 lands at x 0, z 0.5, while enemy index
      // 5 is at x -1.5, z -1.
      float x = (i % columns - (columns - 1) / 2.0f) * kSpacing + kSpacing / 2;
      float z = kFirstRow + (i / columns) * kSpacing + kSpacing / 2;
      Place(crate, x, 0.5f, z);
      list.push_back(std::move(crate));
    }
    (*crates)["children"] = std::move(list);
  }
  // This is the name without ".json"; main writes the enemy group under the same name with the
  // extension added.
  if (json* group = Child(level, "Enemies")) (*group)["template"] = enemies;
  return level;
}

// The enemy group: the shipped one's manager with `count` enemies on the grid.
json MakeEnemies(json group, int count) {
  // The same formula as in MakeLevel. The two must stay equal, or the crates and walls no longer
  // fit the enemy grid.
  int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  json* manager = Child(group, "EnemyMgr");
  if (!manager) return group;
  json model = (*manager)["children"].at(0);
  json list = json::array();
  for (int i = 0; i < count; ++i) {
    json enemy = model;
    enemy["name"] = "Enemy" + std::to_string(i + 1);
    // Subtracting half of (columns - 1) centres the columns on x 0: with 4 columns they stand at
    // -4.5, -1.5, 1.5 and 4.5.
    float x = (i % columns - (columns - 1) / 2.0f) * kSpacing;
    float z = kFirstRow + (i / columns) * kSpacing;
    Place(enemy, x, 0, z);
    list.push_back(std::move(enemy));
  }
  (*manager)["children"] = std::move(list);
  return group;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: levelgen ASSETS_DIR OUT_DIR COUNT...\n";
    return 2;
  }
  fs::path assets = argv[1], out = argv[2];
  json scene, level, group;
  if (!ReadJson(assets / "scenes/Main.json", scene) ||
      !ReadJson(assets / "Prefab/Level.json", level) ||
      !ReadJson(assets / "Prefab/EnemyMgr.json", group)) {
    std::cerr << "levelgen: cannot read the shipped level from " << assets << "\n";
    return 1;
  }
  // The error code keeps these calls from throwing and is not looked at: if a folder could not be
  // made, the first write into it fails and is reported there.
  std::error_code ec;
  fs::create_directories(out / "scenes", ec);
  fs::create_directories(out / "Prefab", ec);
  for (int i = 3; i < argc; ++i) {
    // atoi gives 0 for text that does not start with a number, so one test turns away words, zero
    // and negatives. Files of earlier counts are already written by then.
    int count = std::atoi(argv[i]);
    if (count <= 0) {
      std::cerr << "levelgen: not a count: " << argv[i] << "\n";
      return 2;
    }
    std::string suffix = std::to_string(count);
    std::string levelName = "Prefab/GeneratedLevel" + suffix;
    std::string enemiesName = "Prefab/GeneratedEnemies" + suffix;
    // A fresh copy for each count, since the loop below overwrites the template name it searches
    // for.
    json thisScene = scene;
    for (json& o : thisScene["objects"])
      if (o.value("template", "") == "Prefab/Level") o["template"] = levelName;
    if (!WriteJson(out / (levelName + ".json"), MakeLevel(level, count, enemiesName)) ||
        !WriteJson(out / (enemiesName + ".json"), MakeEnemies(group, count)) ||
        !WriteJson(out / ("scenes/Generated" + suffix + ".json"), thisScene)) {
      std::cerr << "levelgen: cannot write into " << out << "\n";
      return 1;
    }
  }
  return 0;
}
