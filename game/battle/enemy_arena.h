#pragma once
// A small arena for the enemy's tests: a ground, a main camera high above looking down, a target
// named "Player" and one or more enemies from the game's template, ticked at 60 frames a second.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/assets/object_builder.h"
#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/testing/stage.h"
#include "game/battle/battle_components.h"
#include "game/battle/bullet.h"
#include "game/battle/enemy.h"
#include "game/battle/enemy_mgr.h"
#include "game/battle/ray_proxy.h"
#include "game/boot/framework_components.h"
#include "game/framework/object_pool.h"
#include "game/framework/send.h"

namespace game {

inline void RegisterForEnemyArena(engine::World& w) {
  RegisterFrameworkComponents(engine::ComponentRegistry::Of(w));
  RegisterBattleComponents(engine::ComponentRegistry::Of(w));
}

class EnemyArena : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  EnemyArena() {
    engine::World& w = stage.world();
    ground = w.CreateObject("Ground");
    ground->SetTag("Ground");
    ground->SetLayer(w.settings().LayerIndex("Ground"));
    ground->transform().SetLocalScale(engine::Vec3(80, 1, 80));
    ground->Add<engine::BoxCollider>()->center = engine::Vec3(0, -0.5f, 0);
    engine::SceneObject* cam = w.CreateObject("Main Camera");
    cam->transform().SetPosition(engine::Vec3(0, 40, 0));
    cam->transform().SetEulerAngles(engine::Vec3(90, 0, 0));
    camera = cam->Add<engine::Camera>();
    camera->isMain = true;
    camera->farClip = 200;
    player = w.CreateObject("Player");
    player->transform().SetPosition(engine::Vec3(0, 0, 10));
    ObjectPool::Instance().Init();
  }

  // An enemy from the template at (x, 0, z), facing +Z, under `parent` when given.
  Enemy* Spawn(float x, float z, engine::SceneObject* parent = nullptr) {
    engine::World& w = stage.world();
    const engine::Asset* t =
        engine::Resources::Of(w).Load("Prefab/Enemy", engine::AssetKind::Template);
    EXPECT_NE(t, nullptr);
    if (!t) return nullptr;
    engine::SceneObject* o = engine::Instantiate(w, *t, parent);
    o->transform().SetPosition(engine::Vec3(x, 0, z));
    Enemy* e = o->Get<Enemy>();
    // The pose is captured at creation; the tests place the enemy afterwards.
    e->spawnPos = o->transform().position();
    return e;
  }

  // A solid or trigger box with a tag, standing on the ground at (x, z).
  engine::SceneObject* Block(const char* tag, float x, float z, bool dynamic = false) {
    engine::SceneObject* o = stage.world().CreateObject(tag);
    o->SetTag(tag);
    o->transform().SetPosition(engine::Vec3(x, 1, z));
    o->transform().SetLocalScale(engine::Vec3(4, 2, 0.5f));
    if (dynamic) o->Add<engine::RigidBody>()->useGravity = false;
    o->Add<engine::BoxCollider>();
    return o;
  }

  // Counts the messages of a type sent from now on.
  int* Count(SendType type) {
    counters.push_back(std::make_unique<int>(0));
    int* n = counters.back().get();
    Send::RegisterMsg(type, BroadcastCallBack::FromFunction([n](Args&) { ++*n; }));
    return n;
  }

  void Restart() { Send::SendMsg(SendType::Restart); }
  float Now() { return static_cast<float>(stage.world().time().time); }
  bool LineShown(const Enemy* e) const { return e->ray && e->ray->object().activeSelf(); }

  engine::Stage stage{engine::Stage::Options{.dt = kDt, .setup = RegisterForEnemyArena}};
  engine::SceneObject* ground = nullptr;
  engine::Camera* camera = nullptr;
  engine::SceneObject* player = nullptr;
  std::vector<std::unique_ptr<int>> counters;
};

}  // namespace game
