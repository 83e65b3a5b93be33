// Particles on screen: every active system drawn in one batch over the scene, and nothing built
// in headless runs. The GPU test needs a display (a virtual one will do) and is skipped without.
#include "engine/render/particle_drawer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/image_data.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_setup.h"
#include "engine/render/renderer.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Makes a puff whose look can be predicted: no rate, no speed and no fade, just one burst of three
// particles that live five seconds. The shape's radius stays 0, so all three sit exactly at `at`,
// each quad 1.5 units wide.
ParticleSystem* Puff(World& world, const char* name, Vec3 at, Color color) {
  SceneObject* o = world.CreateObject(name);
  o->transform().SetPosition(at);
  auto* ps = o->Add<ParticleSystem>();
  ps->emissionRate = 0;
  ps->bursts = {{0, 3}};
  ps->startSpeed = 0;
  ps->startSize = 1.5f;
  ps->startLifetime = 5;
  ps->startColors = {color};
  ps->fadeOverLifetime = false;
  // Systems do not start by themselves unless playOnEnable is set, so emission is started by hand
  // once the fields are in place.
  ps->Play();
  return ps;
}

TEST(ParticleDrawer, ListsActiveSystemsAndBuildsNothingHeadless) {
  Stage stage;
  ParticleSystem* a = Puff(stage.world(), "a", {0, 0, 0}, Color(1));
  ParticleSystem* b = Puff(stage.world(), "b", {1, 0, 0}, Color(1));
  ParticleDrawer& drawer = ParticleDrawer::Of(stage.world());
  EXPECT_EQ(drawer.systems(), (std::vector<ParticleSystem*>{a, b}));
  // Switching the object off disables its components, and OnDisable takes the system off the list.
  b->object().SetActive(false);
  EXPECT_EQ(drawer.systems(), std::vector<ParticleSystem*>{a});
  stage.Tick();
  // The burst has been simulated although no batch was drawn: the particles' life does not depend
  // on a GPU.
  EXPECT_EQ(a->particles().size(), 3u);
  EXPECT_EQ(drawer.lastFrame().batches, 0);
}

TEST(ParticleDrawer, DrawsEachSystemInOneBatchOverTheScene) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  WorldOptions o = Stage::SmallWindowOptions();
  World world(o);
  ASSERT_NO_THROW(InstallRenderer(world));
  SceneObject* eye = world.CreateObject("camera");
  eye->transform().SetPosition({0, 0, -10});
  auto* camera = eye->Add<Camera>();
  camera->isMain = true;
  camera->backgroundColor = Color(0, 0, 0, 1);
  // The quads reach 0.75 to each side, so red ends at x = -1.25 and green begins at 1.25. The
  // origin lies in the gap between them and must show the background.
  Puff(world, "red", {-2, 0, 0}, Color(1, 0, 0, 1));
  Puff(world, "green", {2, 0, 0}, Color(0, 1, 0, 1));

  // The process id keeps test processes running side by side from overwriting each other's file.
  fs::path file = fs::temp_directory_path() / ("particles-" + std::to_string(getpid()) + ".png");
  world.Tick(o.fixedDt);  // the particles are born
  // Asked for between the ticks, so the shot is of the second frame, when the particles are alive.
  Renderer::Of(world).RequestScreenshot(file.string());
  world.Tick(o.fixedDt);
  std::ifstream in(file, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  fs::remove(file);
  auto image = ImageData::Decode(bytes);
  ASSERT_TRUE(image);
  auto at = [&](Vec3 p) {
    Vec3 s = camera->WorldToScreenPoint(p);
    int x = std::clamp(int(s.x), 0, image->width - 1);
    // Screen y counts up from the bottom and image rows count down from the top: in a 100-row
    // image, y = 0 reads row 99.
    int y = std::clamp(image->height - 1 - int(s.y), 0, image->height - 1);
    const uint8_t* px = &image->rgba[(size_t(y) * image->width + x) * 4];
    return Vec3(px[0], px[1], px[2]);
  };
  Vec3 red = at({-2, 0, 0}), green = at({2, 0, 0}), between = at({0, 0, 0});
  // The sprite is opaque at its centre, so the puff's own colour covers the background there; the
  // limits leave slack for rounding.
  EXPECT_TRUE(red.r > 200 && red.g < 40) << red.r << " " << red.g << " " << red.b;
  EXPECT_TRUE(green.g > 200 && green.r < 40) << green.r << " " << green.g << " " << green.b;
  EXPECT_LT(between.r + between.g + between.b, 30) << "quads keep to their size";
  EXPECT_EQ(ParticleDrawer::Of(world).lastFrame().batches, 2);
  // Two systems of three particles each: six quads in two batches.
  EXPECT_EQ(ParticleDrawer::Of(world).lastFrame().quads, 6);
}

}  // namespace
}  // namespace engine
