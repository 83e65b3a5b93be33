// One fixed physics step: a scene the size of a level (50 bodies, moved and stepped as the game
// moves them) and a crowd of 2,000 crates falling onto a floor; and a ray cast through the crowd.
// Figures of capsule bones felled on a box floor, from the push to rest.
// Living figures (11 animated bones each that collide with nothing, 10 joints) stepped by the
// hundred and the thousand, and a world of them torn down: both should grow linearly. Pooled
// crates taken back by the score and a ray cast at once: the update before the cast hands Bullet
// what was taken, in the step's order.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

SceneObject* Solid(World& w, const char* name, const Vec3& at, const Vec3& size,
                   SceneObject* parent = nullptr) {
  SceneObject* o = w.CreateObject(name, parent);
  o->transform().SetLocalPosition(at);
  o->Add<BoxCollider>()->size = size;
  return o;
}

RigidBody* AddBody(SceneObject* o, bool kinematic) {
  auto* body = o->Add<RigidBody>();
  body->isKinematic = kinematic;
  return body;
}

struct Level {
  SceneObject* hero = nullptr;
  std::vector<SceneObject*> bullets;
  std::vector<SceneObject*> enemies;
};

// Ground, four walls, a hero with a shield and an attack trigger, five enemies each with a
// kinematic body and a chain of five kinematic bones, ten crates and nine bullets: 50 bodies.
Level BuildLevel(World& w) {
  Level level;
  Solid(w, "ground", {0, -0.5f, 0}, {30, 1, 30});
  for (float side : {-10.0f, 10.0f}) {
    Solid(w, "wall", {side, 1, 0}, {0.5f, 2, 20});
    Solid(w, "wall", {0, 1, side}, {20, 2, 0.5f});
  }
  level.hero = w.CreateObject("hero");
  level.hero->transform().SetPosition({0, 1, 0});
  RigidBody* hero = AddBody(level.hero, false);
  hero->freezeRotationX = hero->freezeRotationY = hero->freezeRotationZ = true;
  auto* capsule = level.hero->Add<CapsuleCollider>();
  capsule->radius = 0.4f;
  capsule->height = 2;
  Solid(w, "shield", {0, 0, 0.6f}, {1, 1, 0.1f}, level.hero);
  Solid(w, "attack", {0, 0, 0.5f}, {1, 1, 1}, level.hero)->Get<Collider>()->isTrigger = true;
  for (int e = 0; e < 5; ++e) {
    SceneObject* enemy = Solid(w, "enemy", {-6.0f + 3 * e, 1, 6}, {0.8f, 2, 0.8f});
    AddBody(enemy, true);
    level.enemies.push_back(enemy);
    SceneObject* parent = enemy;
    for (int b = 0; b < 5; ++b) {
      SceneObject* bone =
          Solid(w, "bone", {0, b == 0 ? -0.6f : 0.4f, 0}, {0.2f, 0.4f, 0.2f}, parent);
      bone->Get<Collider>()->isTrigger = true;
      AddBody(bone, true);
      if (parent != enemy) bone->Add<RagdollJoint>()->connectedBody = parent->Get<RigidBody>();
      parent = bone;
    }
  }
  for (int c = 0; c < 10; ++c)
    AddBody(Solid(w, "crate", {-7.0f + 1.5f * c, 0.5f, -5}, Vec3(1)), false);
  for (int b = 0; b < 9; ++b) {
    SceneObject* bullet = w.CreateObject("bullet");
    bullet->transform().SetPosition({-6.0f + 1.5f * b, 1.1f, 6});
    AddBody(bullet, false)->useGravity = false;
    auto* sphere = bullet->Add<SphereCollider>();
    sphere->radius = 0.1f;
    sphere->isTrigger = true;
    level.bullets.push_back(bullet);
  }
  return level;
}

// What the game's updates do between steps: the hero runs, the bullets fly, the enemies turn.
void MoveByCode(Level& level, int frame) {
  float t = frame * 0.02f;
  level.hero->transform().SetPosition({std::sin(t) * 6, 1, std::cos(t) * 3});
  level.hero->Get<RigidBody>()->SetVelocity({0, 0, 0});
  for (SceneObject* b : level.bullets) {
    Vec3 p = b->transform().position();
    p.z = p.z < -8 ? 6 : p.z - 0.2f;
    b->transform().SetPosition(p);
  }
  for (SceneObject* e : level.enemies) e->transform().SetEulerAngles({0, 10.0f * frame, 0});
}

void BM_LevelStep(benchmark::State& state) {
  Stage stage;
  World& w = stage.world();
  Level level = BuildLevel(w);
  PhysicsWorld& physics = PhysicsWorld::Of(w);
  const float dt = w.settings().fixedStep;
  int frame = 0;
  for (auto _ : state) {
    MoveByCode(level, frame++);
    physics.FixedStep(w, dt);
  }
  state.counters["bodies"] = static_cast<double>(physics.bodyCount());
}
BENCHMARK(BM_LevelStep)->Unit(benchmark::kMicrosecond);

// A living figure: a kinematic root that collides, and a chain of 11 kinematic bones with
// trigger capsules and joints that collide with nothing and follow their animation.
SceneObject* Figure(World& w, float x) {
  SceneObject* figure = Solid(w, "figure", {x, 1, 0}, {0.8f, 2, 0.8f});
  AddBody(figure, true);
  SceneObject* parent = figure;
  for (int b = 0; b < 11; ++b) {
    SceneObject* bone =
        Solid(w, "bone", {0, b == 0 ? -0.6f : 0.15f, 0}, {0.1f, 0.15f, 0.1f}, parent);
    bone->Get<Collider>()->isTrigger = true;
    RigidBody* body = AddBody(bone, true);
    if (parent != figure) bone->Add<RagdollJoint>()->connectedBody = parent->Get<RigidBody>();
    body->SetColliding(false);
    parent = bone;
  }
  return figure;
}

void Animate(std::vector<SceneObject*>& figures, int frame) {
  for (SceneObject* f : figures) {
    f->transform().SetEulerAngles({0, 3.0f * frame, 0});
    for (SceneObject* o = f; o->childCount() > 0;) {
      o = o->child(0);
      o->transform().SetLocalEulerAngles({5.0f * std::sin(frame * 0.1f), 0, 0});
    }
  }
}

void BM_LivingFiguresStep(benchmark::State& state) {
  Stage stage;
  World& w = stage.world();
  std::vector<SceneObject*> figures;
  for (int i = 0; i < state.range(0); ++i) figures.push_back(Figure(w, 1.5f * i));
  PhysicsWorld& physics = PhysicsWorld::Of(w);
  const float dt = w.settings().fixedStep;
  int frame = 0;
  for (int i = 0; i < 3; ++i) physics.FixedStep(w, dt);
  for (auto _ : state) {
    Animate(figures, frame++);
    physics.FixedStep(w, dt);
  }
  state.counters["figures"] = static_cast<double>(figures.size());
}
BENCHMARK(BM_LivingFiguresStep)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);

// A figure as the game's enemies carry one: ten capsule bones in a tree (pelvis, spine, head,
// two arms and two legs of two bones each), kinematic triggers jointed to their parents that
// collide with nothing while it stands.
std::vector<SceneObject*> CapsuleFigure(World& w, const Vec3& at) {
  struct Part {
    int parent;
    Vec3 offset;
    float radius, height;
  };
  const Part parts[] = {{-1, {0, 0.8f, 0}, 0.11f, 0.34f},   {0, {0, 0.22f, 0}, 0.13f, 0.4f},
                        {1, {0, 0.33f, 0}, 0.16f, 0.32f},   {1, {-0.19f, 0.26f, 0}, 0.055f, 0.3f},
                        {3, {0, -0.25f, 0}, 0.05f, 0.34f},  {1, {0.19f, 0.26f, 0}, 0.055f, 0.3f},
                        {5, {0, -0.25f, 0}, 0.05f, 0.34f},  {0, {-0.1f, -0.05f, 0}, 0.065f, 0.4f},
                        {7, {0, -0.38f, 0}, 0.055f, 0.42f}, {0, {0.1f, -0.05f, 0}, 0.065f, 0.4f},
                        {9, {0, -0.38f, 0}, 0.055f, 0.42f}};
  SceneObject* root = w.CreateObject("figure");
  root->transform().SetPosition(at);
  std::vector<SceneObject*> bones;
  for (const Part& p : parts) {
    SceneObject* parent = p.parent < 0 ? root : bones[p.parent];
    SceneObject* bone = w.CreateObject("bone", parent);
    bone->transform().SetLocalPosition(p.offset);
    auto* capsule = bone->Add<CapsuleCollider>();
    capsule->radius = p.radius;
    capsule->height = p.height;
    capsule->center = {0, p.parent < 0 ? 0 : -p.height / 2, 0};
    capsule->isTrigger = true;
    AddBody(bone, true);
    if (p.parent >= 0) {
      auto* joint = bone->Add<RagdollJoint>();
      joint->connectedBody = parent->Get<RigidBody>();
      joint->swingLimit = 60;
      joint->twistLimit = 20;
    }
    bone->Get<RigidBody>()->SetColliding(false);
    bones.push_back(bone);
  }
  return bones;
}

void SetFelled(std::vector<SceneObject*>& bones, bool felled) {
  for (SceneObject* b : bones) {
    auto* body = b->Get<RigidBody>();
    body->SetColliding(felled);
    body->SetKinematic(!felled);
    b->Get<Collider>()->SetTrigger(!felled);
    if (felled) body->AddForce({0, 8, 0}, ForceMode::VelocityChange);
  }
}

// Figures felled at once on a box floor, as the enemies fall (pushed up, tumbling down, coming to
// rest on the ground and one another's bones not met): the 150 steps (three seconds) from the
// push, each iteration a fall of its own from standing figures.
void BM_FelledFigures(benchmark::State& state) {
  Stage stage;
  World& w = stage.world();
  Solid(w, "ground", {0, -0.5f, 0}, {60, 1, 60});
  std::vector<std::vector<SceneObject*>> figures;
  std::vector<std::vector<std::pair<Vec3, Quat>>> standing;
  for (int i = 0; i < state.range(0); ++i) {
    figures.push_back(CapsuleFigure(w, {1.5f * (i % 10) - 7, 0, 1.5f * (i / 10) - 7}));
    standing.emplace_back();
    for (SceneObject* b : figures.back())
      standing.back().push_back({b->transform().localPosition(), b->transform().localRotation()});
  }
  PhysicsWorld& physics = PhysicsWorld::Of(w);
  const float dt = w.settings().fixedStep;
  for (int i = 0; i < 3; ++i) physics.FixedStep(w, dt);
  for (auto _ : state) {
    for (auto& f : figures) SetFelled(f, true);
    for (int i = 0; i < 150; ++i) physics.FixedStep(w, dt);
    state.PauseTiming();
    for (size_t f = 0; f < figures.size(); ++f) {
      SetFelled(figures[f], false);
      for (size_t b = 0; b < figures[f].size(); ++b) {
        figures[f][b]->transform().SetLocalPosition(standing[f][b].first);
        figures[f][b]->transform().SetLocalRotation(standing[f][b].second);
      }
    }
    physics.FixedStep(w, dt);
    state.ResumeTiming();
  }
  state.counters["figures"] = static_cast<double>(figures.size());
}
BENCHMARK(BM_FelledFigures)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(20);

// The whole world of figures going at once (a level unloaded): their objects, then the physics.
void BM_TearDownFigures(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto stage = std::make_unique<Stage>();
    World& w = stage->world();
    for (int i = 0; i < state.range(0); ++i) Figure(w, 1.5f * i);
    stage->Tick(2);
    state.ResumeTiming();
    stage.reset();
  }
}
BENCHMARK(BM_TearDownFigures)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

// A 20 x 20 x 5 grid of crates dropped onto the floor; lifted back up every two seconds of
// simulation so that they keep falling, landing and piling rather than sleeping.
std::vector<SceneObject*> BuildCrowd(World& w) {
  Solid(w, "ground", {0, -0.5f, 0}, {100, 1, 100});
  std::vector<SceneObject*> crates;
  for (int layer = 0; layer < 5; ++layer)
    for (int x = 0; x < 20; ++x)
      for (int z = 0; z < 20; ++z) {
        SceneObject* c = Solid(w, "crate", Vec3(0), Vec3(1));
        AddBody(c, false);
        crates.push_back(c);
      }
  return crates;
}

void Lift(std::vector<SceneObject*>& crates) {
  for (size_t i = 0; i < crates.size(); ++i) {
    int layer = static_cast<int>(i / 400), x = static_cast<int>(i / 20 % 20),
        z = static_cast<int>(i % 20);
    crates[i]->transform().SetPosition({(x - 10) * 1.5f, 1 + layer * 1.5f, (z - 10) * 1.5f});
    crates[i]->transform().SetEulerAngles({0, 7.0f * x, 3.0f * z});
    crates[i]->Get<RigidBody>()->SetVelocity({0, 0, 0});
  }
}

void BM_CrowdStep(benchmark::State& state) {
  Stage stage;
  World& w = stage.world();
  std::vector<SceneObject*> crates = BuildCrowd(w);
  PhysicsWorld& physics = PhysicsWorld::Of(w);
  const float dt = w.settings().fixedStep;
  int step = 0;
  for (auto _ : state) {
    if (step++ % 100 == 0) {
      state.PauseTiming();
      Lift(crates);
      state.ResumeTiming();
    }
    physics.FixedStep(w, dt);
  }
  state.counters["bodies"] = static_cast<double>(physics.bodyCount());
}
// Whole cycles of falling, landing and piling up.
BENCHMARK(BM_CrowdStep)->Unit(benchmark::kMillisecond)->Iterations(300);

// The crowd lifted and stepped for three seconds, into piles.
std::vector<SceneObject*> SettledCrowd(World& w) {
  std::vector<SceneObject*> crates = BuildCrowd(w);
  Lift(crates);
  PhysicsWorld& physics = PhysicsWorld::Of(w);
  for (int i = 0; i < 150; ++i) physics.FixedStep(w, w.settings().fixedStep);
  return crates;
}

void BM_RaycastThroughCrowd(benchmark::State& state) {
  Stage stage;
  World& w = stage.world();
  SettledCrowd(w);
  PhysicsWorld& physics = PhysicsWorld::Of(w);
  int i = 0;
  for (auto _ : state) {
    float a = 0.01f * (i++ % 628);
    benchmark::DoNotOptimize(
        physics.Raycast({0, 20, 0}, {std::cos(a), -1, std::sin(a)}, PhysicsWorld::kInfinity));
  }
}
BENCHMARK(BM_RaycastThroughCrowd)->Unit(benchmark::kMicrosecond);

// Twenty crates of the crowd switched off, taken back last first where they stood, and a ray
// cast straight after: the cost of bringing the simulation up to date with what changed.
void BM_RaycastAfterPoolTakes(benchmark::State& state) {
  Stage stage;
  World& w = stage.world();
  std::vector<SceneObject*> crates = SettledCrowd(w);
  PhysicsWorld& physics = PhysicsWorld::Of(w);
  size_t first = 0;
  std::vector<SceneObject*> taken;
  for (auto _ : state) {
    taken.assign(crates.begin() + first, crates.begin() + first + 20);
    for (SceneObject* c : taken) c->SetActive(false);
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) (*it)->SetActive(true);
    benchmark::DoNotOptimize(physics.Raycast({0, 20, 0}, {0, -1, 0}, PhysicsWorld::kInfinity));
    first = (first + 20) % (crates.size() - 20);
  }
}
BENCHMARK(BM_RaycastAfterPoolTakes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
