#pragma once
// A small arena for the hero's tests: a ground plane, a camera looking straight down, the hero
// template from the game's assets, and helpers that send the control surface's messages at the
// screen point above a ground point.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animation_controller.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/object_builder.h"
#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/testing/stage.h"
#include "engine/ui/pointer_event.h"
#include "game/battle/battle_components.h"
#include "game/battle/camera_follow_proxy.h"
#include "game/battle/player_ctrl.h"
#include "game/battle/ray_proxy.h"
#include "game/boot/framework_components.h"
#include "game/framework/send.h"

namespace game {

inline void RegisterGameForBattle(engine::World& w) {
  RegisterFrameworkComponents(engine::ComponentRegistry::Of(w));
  RegisterBattleComponents(engine::ComponentRegistry::Of(w));
}

class HeroArena : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  explicit HeroArena(float dt = kDt)
      : stage(engine::Stage::Options{.dt = dt, .setup = RegisterGameForBattle}) {
    engine::World& w = stage.world();
    ground = w.CreateObject("Ground");
    ground->SetTag("Ground");
    ground->SetLayer(w.settings().LayerIndex("Ground"));
    ground->transform().SetLocalScale(engine::Vec3(60, 1, 60));
    auto* box = ground->Add<engine::BoxCollider>();
    box->center = engine::Vec3(0, -0.5f, 0);
    engine::SceneObject* cam = w.CreateObject("Main Camera");
    cam->transform().SetPosition(engine::Vec3(0, 30, 0));
    cam->transform().SetEulerAngles(engine::Vec3(90, 0, 0));
    camera = cam->Add<engine::Camera>();
    camera->isMain = true;
    camera->farClip = 200;
    const engine::Asset* hero =
        engine::Resources::Of(w).Load("Prefab/Hero", engine::AssetKind::Template);
    if (hero) player = engine::Instantiate(w, *hero);
    ctrl = PlayerCtrl::Instance();
  }

  // The pointer over a ground point; a point off the ground reads as a miss.
  static Args Pointer(engine::Vec2 pixels) {
    engine::PointerEvent e;
    e.position = pixels;
    return Args{e};
  }
  Args At(float x, float z) const {
    engine::Vec3 s = camera->WorldToScreenPoint(engine::Vec3(x, 0, z));
    return Pointer(engine::Vec2(s.x, s.y));
  }
  // Straight up past the camera's near plane: no ground under it.
  static Args Sky() { return Pointer(engine::Vec2(-100000, -100000)); }

  void Down(Args a) { Send::SendMsg(SendType::CtrlDown, a); }
  void Drag(Args a) { Send::SendMsg(SendType::CtrlDrag, a); }
  void Up(Args a) { Send::SendMsg(SendType::CtrlUp, a); }
  void Tap(float x, float z) {
    Down(At(x, z));
    Up(At(x, z));
  }

  engine::Vec3 Pos() const { return player->transform().position(); }
  float Yaw() const { return player->transform().eulerAngles().y; }
  const std::string& AnimState() const { return ctrl->anim->stateName(); }
  bool Active(const engine::Ref<engine::SceneObject>& o) const { return o && o->activeSelf(); }
  bool LineShown() const { return ctrl->goRay && ctrl->goRay->object().activeSelf(); }
  bool RushShown() const { return ctrl->psRush && ctrl->psRush->object().activeSelf(); }

  // A solid box with a tag, standing on the ground at (x, z).
  engine::SceneObject* Block(const char* tag, float x, float z, bool dynamic = false) {
    engine::World& w = stage.world();
    engine::SceneObject* o = w.CreateObject(tag);
    o->SetTag(tag);
    o->transform().SetPosition(engine::Vec3(x, 0.5f, z));
    o->transform().SetLocalScale(engine::Vec3(3, 1, 1));
    if (dynamic) o->Add<engine::RigidBody>();
    o->Add<engine::BoxCollider>();
    return o;
  }

  engine::Stage stage{engine::Stage::Options{.dt = kDt, .setup = RegisterGameForBattle}};
  engine::SceneObject* ground = nullptr;
  engine::Camera* camera = nullptr;
  engine::SceneObject* player = nullptr;
  PlayerCtrl* ctrl = nullptr;
};

}  // namespace game
