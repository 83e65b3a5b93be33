// The smoke check of scripts/smoke: a screenshot of the game's first frames, taken windowed,
// shows the level's ground, walls and crates in their colours where the main camera puts them.
// SR_SMOKE_SHOT names the game's screenshot (scripts/smoke); without it the test takes one of the
// level itself, in a window on the display (scripts/test runs the tests under a virtual one).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/image_data.h"
#include "engine/assets/object_builder.h"
#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_drawer.h"
#include "engine/render/render_setup.h"
#include "engine/render/renderer.h"
#include "engine/render/shadow_frustum.h"
#include "engine/runtime/engine_runtime.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

struct Rgb {
  float r, g, b;
};

// The mean colour of the 5x5 pixels around a screen point (pixels from the bottom-left).
Rgb Around(const ImageData& image, Vec2 screen) {
  Rgb sum{0, 0, 0};
  int n = 0;
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy) {
      int x = int(screen.x) + dx, y = image.height - 1 - int(screen.y) + dy;
      if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
      const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
      sum = {sum.r + p[0], sum.g + p[1], sum.b + p[2]};
      ++n;
    }
  return n ? Rgb{sum.r / n, sum.g / n, sum.b / n} : sum;
}

std::string Describe(const Rgb& c) {
  return std::to_string(int(c.r)) + "," + std::to_string(int(c.g)) + "," + std::to_string(int(c.b));
}

// Lit or in shadow, each surface keeps its kind of colour.
bool IsGround(const Rgb& c) {
  float lo = std::min({c.r, c.g, c.b}), hi = std::max({c.r, c.g, c.b});
  return lo > 140 && hi - lo < 45;
}
bool IsWall(const Rgb& c) { return std::max({c.r, c.g, c.b}) < 140 && c.b >= c.r; }
bool IsCrate(const Rgb& c) { return c.r > 90 && c.r > c.g && c.g > c.b && c.r - c.b > 50; }

class SmokeShot : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* given = std::getenv("SR_SMOKE_SHOT");
    if (!given && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display and no SR_SMOKE_SHOT";
    std::string file = given ? given : ShotOfTheLevel();
    ASSERT_FALSE(file.empty()) << "no screenshot of the level";
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto image = ImageData::Decode(bytes);
    ASSERT_TRUE(image) << "no PNG at " << file;
    image_ = *image;
    // The same level and camera, headless, on a screen of the shot's size.
    WorldOptions o;
    o.assetsDir = Stage::DefaultAssetsDir();
    o.windowWidth = image_.width;
    o.windowHeight = image_.height;
    world_ = std::make_unique<World>(o);
    InstallEngine(*world_);
    const Asset* level = Resources::Of(*world_).Load("Prefab/Level", AssetKind::Template);
    ASSERT_NE(level, nullptr);
    root_ = Instantiate(*world_, *level);
    camera_ = Camera::Main(*world_);
    ASSERT_NE(camera_, nullptr);
  }

  void TearDown() override {
    if (!ownShot_.empty()) std::filesystem::remove_all(ownShot_);
  }

  // A window of the game's size showing the level for a few frames; the last one as PNG.
  std::string ShotOfTheLevel() {
    if (!std::getenv("DISPLAY")) return "";
    std::string pattern =
        (std::filesystem::temp_directory_path() / "shieldrush-shot-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return "";
    ownShot_ = pattern;
    std::string file = ownShot_ + "/shot.png";
    WorldOptions o;
    o.assetsDir = Stage::DefaultAssetsDir();
    o.headless = false;
    o.fixedDt = 1.0f / 60;
    World world(o);
    InstallEngine(world);
    const Asset* level = Resources::Of(world).Load("Prefab/Level", AssetKind::Template);
    if (!level) return "";
    Instantiate(world, *level);
    for (int frame = 0; frame < 30; ++frame) {
      if (frame == 29) Renderer::Of(world).RequestScreenshot(file);
      world.Tick(o.fixedDt);
    }
    return file;
  }

  std::vector<SceneObject*> Tagged(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (MeshDrawer* m : root_->GetInChildren<MeshDrawer>())
      if (m->object().CompareTag(tag)) out.push_back(&m->object());
    return out;
  }

  // The top face's centre, where the sun lights every box alike.
  Vec2 TopOf(SceneObject* o) const {
    return Vec2(camera_->WorldToScreenPoint(o->transform().TransformPoint({0, 0.5f, 0})));
  }

  std::string ownShot_;
  ImageData image_;
  std::unique_ptr<World> world_;
  SceneObject* root_ = nullptr;
  Camera* camera_ = nullptr;
};

TEST_F(SmokeShot, CratesAndWallsShowInTheirColours) {
  for (auto [tag, is] : {std::pair{"Box", &IsCrate}, std::pair{"Wall", &IsWall}}) {
    auto objects = Tagged(tag);
    ASSERT_FALSE(objects.empty()) << tag;
    for (SceneObject* o : objects) {
      Rgb c = Around(image_, TopOf(o));
      EXPECT_TRUE(is(c)) << tag << " " << o->name() << " shows " << Describe(c);
    }
  }
}

TEST_F(SmokeShot, OpenGroundShowsLight) {
  // Ground points well away from everything standing on it, and from its shadow.
  std::vector<Bounds> standing;
  for (MeshDrawer* m : root_->GetInChildren<MeshDrawer>())
    if (!m->object().CompareTag("Ground")) {
      auto shape = m->shape();
      const MeshData& data = MeshData::Of(*shape);
      standing.push_back(
          Bounds::Transformed(m->transform().localToWorld(), data.boundsMin, data.boundsMax));
    }
  int checked = 0;
  for (float x = -5; x <= 5; x += 1)
    for (float z = -13; z <= 13; z += 1) {
      bool open = true;
      for (const Bounds& b : standing)
        if (x > b.min.x - 2.5f && x < b.max.x + 2.5f && z > b.min.z - 2.5f && z < b.max.z + 2.5f &&
            b.min.y < 3)
          open = false;
      if (!open) continue;
      Vec2 p = Vec2(camera_->WorldToScreenPoint({x, 0, z}));
      Rgb c = Around(image_, p);
      EXPECT_TRUE(IsGround(c)) << "ground at " << x << ", " << z << " shows " << Describe(c);
      ++checked;
    }
  EXPECT_GE(checked, 3) << "too few open ground points to judge";
}

}  // namespace
}  // namespace engine
