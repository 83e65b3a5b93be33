// Particle systems simulated headless: emission over a cycle, stopping, children, scaled time,
// the emission shapes, template fields, and the quads they are drawn with.
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/assets/component_registry.h"
#include "engine/assets/object_builder.h"
#include "engine/render/particle_quads.h"
#include "engine/render/particle_setup.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"

namespace engine {
namespace {

// Gives each test a stage with 0.1 s frames. Counts in the tests follow from that step, so
// changing it changes the expected numbers.
class ParticleTest : public ::testing::Test {
 protected:
  ParticleSystem& NewSystem(const char* name = "fx") {
    ParticleSystem* ps = stage.world().CreateObject(name)->Add<ParticleSystem>();
    // The default rate of 10 would mix extra particles into tests that count bursts, so those that
    // want a rate set their own.
    ps->emissionRate = 0;
    return *ps;
  }
  Stage stage{Stage::Options{.dt = 0.1f}};
};

TEST_F(ParticleTest, ACycleEmitsItsBurstsAndRateThenStopsAndTheParticlesDieOfAge) {
  ParticleSystem& ps = NewSystem();
  ps.duration = 1;
  ps.startLifetime = 0.45f;
  ps.emissionRate = 10;
  ps.bursts = {{0, 30}, {0.5f, 5}};
  ps.Play();
  stage.Tick();  // 0.0-0.1: the first burst and one from the rate
  EXPECT_EQ(ps.particles().size(), 31u);
  EXPECT_TRUE(ps.isPlaying());
  stage.Tick(9);  // to the end of the cycle: 10 from the rate, both bursts; the first ones died
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.isAlive());
  // A finished cycle leaves its time at the full duration rather than going back to 0.
  EXPECT_FLOAT_EQ(ps.cycleTime(), 1.0f);
  // Half a second more outlasts the 0.45 s lifetime, so even particles born in the cycle's last
  // frame are gone.
  stage.Tick(5);
  EXPECT_FALSE(ps.isAlive());
}

TEST_F(ParticleTest, StopEndsEmissionButKeepsTheParticlesUnlessCleared) {
  ParticleSystem& ps = NewSystem();
  ps.looping = true;
  ps.emissionRate = 20;
  // Far longer than the 0.6 s simulated, so no particle dies of age and an unchanged count after
  // Stop means that nothing was emitted.
  ps.startLifetime = 5;
  ps.Play();
  stage.Tick(3);
  size_t alive = ps.particles().size();
  ASSERT_GT(alive, 0u);
  ps.Stop();
  stage.Tick(3);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particles().size(), alive);
  ps.Stop(true, true);
  EXPECT_FALSE(ps.isAlive());
}

TEST_F(ParticleTest, PlayOnEnableStartsACycleEachTimeItIsSwitchedOn) {
  ParticleSystem& ps = NewSystem();
  ps.playOnEnable = true;
  ps.looping = true;
  ps.emissionRate = 20;
  ps.object().SetActive(false);
  // Switching off keeps the playing state and the particles, so both are reset by hand. A cycle
  // running after the next activation can then only come from playOnEnable.
  ps.Stop(false, true);
  ps.object().SetActive(true);
  EXPECT_TRUE(ps.isPlaying());
  stage.Tick();
  EXPECT_GT(ps.particles().size(), 0u);
  ps.object().SetActive(false);
  ps.Stop(false, true);
  ParticleSystem& quiet = NewSystem("quiet");
  quiet.object().SetActive(false);
  quiet.object().SetActive(true);
  EXPECT_FALSE(quiet.isPlaying()) << "off by default: pooled effects are played by their owner";
}

TEST_F(ParticleTest, PlayAndStopReachChildSystemsOnlyWhenAsked) {
  ParticleSystem& parent = NewSystem("parent");
  ParticleSystem& child = NewSystem("child");
  child.object().SetParent(&parent.object(), false);
  parent.Play(false);
  EXPECT_FALSE(child.isPlaying());
  // Without an argument Play and Stop include the systems below, which the calls with false above
  // and below leave alone.
  parent.Play();
  EXPECT_TRUE(child.isPlaying());
  parent.Stop(false);
  EXPECT_TRUE(child.isPlaying());
  parent.Stop();
  EXPECT_FALSE(child.isPlaying());
}

TEST_F(ParticleTest, LoopingRestartsTheBurstsEveryCycle) {
  ParticleSystem& ps = NewSystem();
  // Not a multiple of the 0.1 s frame, so cycles end inside a frame and Simulate has to split it.
  ps.duration = 0.25f;
  ps.looping = true;
  ps.startLifetime = 10;
  ps.bursts = {{0, 4}};
  ps.Play();
  stage.Tick(9);  // 0.9 s: four cycles begun
  // Cycles begin at 0, 0.25, 0.5 and 0.75, each with a burst of 4, and the 10 s lifetime keeps all
  // 16 alive.
  EXPECT_EQ(ps.particles().size(), 16u);
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleTest, RunsOnScaledTimeAndStandsStillAtTimeScaleZero) {
  ParticleSystem& ps = NewSystem();
  ps.bursts = {{0, 3}};
  ps.startSpeed = 1;
  ps.Play();
  stage.world().time().timeScale = 0;
  stage.Tick(5);
  // With no time passing, Simulate returns before emitting, so even the burst at time 0 is held
  // back until time runs again.
  EXPECT_TRUE(ps.particles().empty());
  EXPECT_FLOAT_EQ(ps.cycleTime(), 0);
  stage.world().time().timeScale = 1;
  stage.Tick();
  // A copy is needed, since particles() returns a reference to the live list and comparing that
  // with itself would prove nothing.
  std::vector<Particle> before = ps.particles();
  ASSERT_EQ(before.size(), 3u);
  stage.world().time().timeScale = 0;
  stage.Tick(5);
  EXPECT_EQ(ps.particles()[0].position, before[0].position);
  EXPECT_EQ(ps.particles()[0].age, before[0].age);
}

TEST_F(ParticleTest, ShapesGravityAndTheEmittersPlacement) {
  ParticleSystem& cone = NewSystem("cone");
  cone.transform().SetPosition({5, 0, 0});
  cone.transform().SetEulerAngles({0, 90, 0});  // forward is +X
  cone.shapeAngle = 20;
  cone.startSpeed = 2;
  cone.bursts = {{0, 200}};
  ParticleSystem& ball = NewSystem("ball");
  ball.shape = ParticleShape::Sphere;
  ball.shapeRadius = 0.5f;
  ball.startSpeed = 0;
  ball.gravityModifier = 2;
  ball.startLifetime = 5;
  ball.bursts = {{0, 200}};
  cone.Play();
  ball.Play();
  stage.Tick();
  // The loosened cosine leaves room for rounding on directions at the very edge of the cone.
  float cosMax = std::cos(glm::radians(20.0f)) - 1e-4f;
  for (const Particle& p : cone.particles()) {
    // The cone has no gravity, so its particles keep their starting speed of 2.
    EXPECT_NEAR(glm::length(p.velocity), 2, 1e-4);
    EXPECT_GE(glm::dot(glm::normalize(p.velocity), Vec3(1, 0, 0)), cosMax);
  }
  // The particles were born at the end of the first frame without moving, so exactly these ten
  // frames accelerate them: 10 * 0.1 * 2 * 9.81 = 19.62 downwards.
  stage.Tick(10);  // one second of falling at twice the gravity
  for (const Particle& p : ball.particles()) {
    EXPECT_NEAR(p.velocity.y, -2 * 9.81f, 1e-3);
    // With no starting speed and gravity along y alone, x and z stay where the particle was
    // spawned, within the ball's radius.
    EXPECT_LE(glm::length(Vec2(p.position.x, p.position.z)), 0.5f + 1e-4f);
  }
}

TEST_F(ParticleTest, ReadsItsFieldsFromTemplates) {
  TempAssets files;
  files.Write("Prefab/Sparks.json", R"({"kind": "template", "name": "Sparks", "components": [
      {"type": "ParticleSystem", "duration": 0.3, "startLifetime": 0.4, "startSpeed": 6,
       "startSize": 0.1, "startColors": ["#FFEE88", "#FFFFFF"], "emissionRate": 0,
       "bursts": [{"time": 0, "count": 24}], "shape": "sphere", "shapeRadius": 0.2,
       "gravityModifier": 0.5, "fadeOverLifetime": false, "maxParticles": 50}]})");
  // The component type is registered during the stage's setup, before the template that names it
  // is loaded.
  Stage s{Stage::Options{.assetsDir = files.dir(), .setup = [](World& w) {
                           RegisterParticleComponents(ComponentRegistry::Of(w));
                         }}};
  SceneObject* o = Instantiate(s.world(), *Resources::Of(s.world()).Load("Prefab/Sparks"));
  auto* ps = o->Get<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(s.log().Count(LogLevel::Error), 0u);
  EXPECT_FLOAT_EQ(ps->duration + ps->startLifetime, 0.7f);
  EXPECT_EQ(ps->bursts, (std::vector<ParticleBurst>{{0, 24}}));
  EXPECT_EQ(ps->shape, ParticleShape::Sphere);
  ASSERT_EQ(ps->startColors.size(), 2u);
  // Blue is the last pair of digits in #FFEE88, so this also checks the channel order.
  EXPECT_NEAR(ps->startColors[0].b, 0x88 / 255.0f, 1e-6);
  EXPECT_FALSE(ps->fadeOverLifetime);
  EXPECT_EQ(ps->maxParticles, 50);
}

// A system made from a template has its buffer sized at creation for the most particles it can
// have alive at once: playing it, cycle after cycle, never moves the buffer, and never goes
// past that count.
TEST_F(ParticleTest, ATemplatesBufferIsSizedAtCreationForItsPeak) {
  // `fields` is spliced into the component's JSON and `peak` is the count worked out by hand. The
  // second case gives 16 * 0.5 + 1 = 9 a cycle over 1 + 1 = 2 cycles, 18 in all. The third gives
  // 41 a cycle over 4 cycles, 164, which maxParticles cuts to 10.
  struct Case {
    const char* fields;
    int peak;
  } cases[] = {
      // one burst a cycle, each particle outliving three cycles: four cycles overlap
      {R"("duration": 0.25, "looping": true, "startLifetime": 0.7, "emissionRate": 0,
          "bursts": [{"time": 0, "count": 6}])",
       4 * 7},
      // by rate only: 8 a cycle of 0.5 s, particles living one cycle
      {R"("duration": 0.5, "looping": true, "startLifetime": 0.5, "emissionRate": 16)", 2 * 9},
      // a lone burst capped by maxParticles
      {R"("duration": 0.2, "startLifetime": 0.5, "emissionRate": 0, "maxParticles": 10,
          "bursts": [{"time": 0, "count": 40}])",
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    TempAssets files;
    files.Write("Prefab/Fx.json", std::string(R"({"kind": "template", "name": "Fx", "components": [
        {"type": "ParticleSystem", )") +
                                      c.fields + "}]}");
    Stage s{Stage::Options{.assetsDir = files.dir(), .dt = 0.05f, .setup = [](World& w) {
                             RegisterParticleComponents(ComponentRegistry::Of(w));
                           }}};
    SceneObject* o = Instantiate(s.world(), *Resources::Of(s.world()).Load("Prefab/Fx"));
    auto* ps = o->Get<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->PeakParticles(), c.peak);
    // At least, not exactly, because reserve may allocate more than it is asked for.
    ASSERT_GE(ps->particles().capacity(), static_cast<size_t>(c.peak));
    ps->Play();
    s.Tick();
    // A vector that outgrows its capacity moves to new storage, so an unchanged address in each
    // frame below shows that it did not grow.
    const Particle* buffer = ps->particles().data();
    size_t most = 0;
    // Sixty frames of 0.05 s make 3 s, or twelve cycles of the first case and six of the second,
    // long enough for the overlap of cycles to reach its full size.
    for (int f = 0; f < 60; ++f) {
      s.Tick();
      most = std::max(most, ps->particles().size());
      EXPECT_EQ(ps->particles().data(), buffer);
    }
    EXPECT_LE(most, static_cast<size_t>(c.peak));
    // Without this, a system that emitted nothing would pass the checks above.
    EXPECT_GT(most, 0u);
  }
}

TEST_F(ParticleTest, DrawsAsCameraFacingQuadsThatFade) {
  ParticleSystem& ps = NewSystem();
  ps.startSpeed = 0;
  ps.startSize = 2;
  ps.startLifetime = 1;
  ps.bursts = {{0, 3}};
  ps.Play();
  // One frame fires the burst, and its particles end that frame at age 0, so the five frames after
  // it bring them to 0.5 of their 1 s.
  stage.Tick();   // born
  stage.Tick(5);  // half of their life
  ParticleQuads quads;
  Vec3 right = glm::normalize(Vec3(1, 0, 1)), up(0, 1, 0);
  AppendParticleQuads(ps, right, up, quads);
  // Three particles make 3 * 4 vertices and 3 * 6 indices, and the second quad's indices start at
  // its own first vertex, 4.
  ASSERT_EQ(quads.vertices.size(), 12u);
  ASSERT_EQ(quads.indices.size(), 18u);
  EXPECT_EQ(quads.indices[6], 4u);
  // Right and up span the plane of the quads, so their cross product is the direction in which no
  // corner may stray.
  Vec3 normal = glm::cross(right, up);
  const Particle& p = ps.particles()[0];
  for (int i = 0; i < 4; ++i) {
    Vec3 offset = quads.vertices[i].position - p.position;
    EXPECT_NEAR(glm::dot(offset, normal), 0, 1e-5);  // in the plane facing the camera
    // With an edge of 2 each corner lies 1 along right and 1 along up from the centre, so its
    // distance is the root of 2.
    EXPECT_NEAR(glm::length(offset), std::sqrt(2.0f), 1e-5);
  }
  // The start colour is opaque and the lifetime is 1, so the faded alpha is simply 1 minus the
  // age.
  EXPECT_NEAR(quads.vertices[0].color.a, 1 - p.age, 1e-5);
  EXPECT_NEAR(p.age, 0.5f, 1e-5);
}

}  // namespace
}  // namespace engine
