// The stick figures of assets/Prefab: the child paths and animation triggers the battle relies
// on, and poses that read as what their states name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/assets/object_builder.h"
#include "engine/assets/resources.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

constexpr char kArmL[] =
    "Skelet.c/root/pelvis/spine_01/spine_02/spine_03/clavicle_l/upperarm_l/lowerarm_l/hand_l/";
constexpr char kGun[] =
    "Skelet.c/root/pelvis/spine_01/spine_02/spine_03/clavicle_r/upperarm_r/lowerarm_r/hand_r/"
    "thumb_01_r/Gun";

bool HasComponent(const SceneObject* o, const std::string& type) {
  if (!o) return false;
  for (auto& c : o->components())
    if (c->TypeName() == type) return true;
  return false;
}

class FiguresTest : public ::testing::Test {
 protected:
  // Each figure sits under an actor object, as in a level.
  SceneObject* Place(const char* actorName, const char* templ) {
    SceneObject* actor = stage_.world().CreateObject(actorName);
    const Asset* asset = Resources::Of(stage_.world()).Load(templ, AssetKind::Template);
    EXPECT_NE(asset, nullptr) << templ;
    if (asset) Instantiate(stage_.world(), *asset, actor);
    return actor;
  }
  void TickSeconds(float seconds) { stage_.Tick(static_cast<int>(seconds * 60) + 1); }

  Stage stage_;
};

TEST_F(FiguresTest, HeroHasEveryChildPathAndTriggerTheBattleUses) {
  SceneObject* hero = Place("Hero", "Prefab/PlayerFigure");
  stage_.Tick();
  EXPECT_EQ(ErrorsBesidesGameTypes(stage_.log(), {"Shield"}), std::vector<std::string>{});
  auto* anim = hero->Find("player") ? hero->Find("player")->Get<AnimationController>() : nullptr;
  ASSERT_NE(anim, nullptr);
  for (const char* shield : {"sheild", "sheild_run"}) {
    SceneObject* s = hero->Find(std::string("player/") + kArmL + shield);
    ASSERT_NE(s, nullptr) << shield;
    EXPECT_TRUE(s->CompareTag("Shield")) << shield;
    EXPECT_TRUE(HasComponent(s, "BoxCollider")) << shield;
  }
  EXPECT_TRUE(HasComponent(hero->Find("player/fx_rush"), "ParticleSystem"));
  for (const char* trigger :
       {"Idle", "Run", "Defend", "Attack_1", "Attack_2", "Attack_3", "Dead", "Victory"})
    EXPECT_NE(anim->graph()->Trigger(trigger), nullptr) << trigger;
  EXPECT_EQ(anim->stateName(), "Idle");
}

TEST_F(FiguresTest, EnemyHasEveryChildPathTriggerAndARagdoll) {
  SceneObject* enemy = Place("Enemy", "Prefab/EnemyFigure");
  stage_.Tick();
  EXPECT_EQ(stage_.log().Texts(LogLevel::Error), std::vector<std::string>{});
  SceneObject* man = enemy->Find("Stickman_sphere_Criminal_01");
  ASSERT_NE(man, nullptr);
  auto* anim = man->Get<AnimationController>();
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(
      HasComponent(man->Find(std::string(kGun) + "/fx_BulletMuzzleFlash"), "ParticleSystem"));
  ASSERT_NE(man->Find("Active"), nullptr);
  ASSERT_NE(man->Find("Dead"), nullptr);
  EXPECT_TRUE(man->Find("Active")->activeSelf());
  EXPECT_FALSE(man->Find("Dead")->activeSelf());
  for (const char* trigger : {"AtkIdle", "Reload", "Aim", "Attack"})
    EXPECT_NE(anim->graph()->Trigger(trigger), nullptr) << trigger;
  EXPECT_EQ(anim->stateName(), "AtkIdle");

  // The ragdoll: bodies below the figure's root, each with a capsule on the same bone, and no
  // body on the root itself (the enemy's own body sits on the actor).
  EXPECT_FALSE(HasComponent(man, "RigidBody"));
  int bodies = 0;
  std::vector<SceneObject*> stack{man};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    for (auto& ch : o->children()) stack.push_back(ch.get());
    if (o == man || !HasComponent(o, "RigidBody")) continue;
    ++bodies;
    EXPECT_TRUE(HasComponent(o, "CapsuleCollider")) << o->name();
    EXPECT_TRUE(HasComponent(o, "RagdollJoint") || o->name() == "pelvis") << o->name();
  }
  EXPECT_GE(bodies, 10);
}

struct OnceCase {
  const char* templ;
  const char* figure;
  const char* trigger;
  const char* after;
};

TEST_F(FiguresTest, OnceClipsGoOnToTheirNextState) {
  for (OnceCase c :
       {OnceCase{"Prefab/PlayerFigure", "player", "Attack_1", "Idle"},
        OnceCase{"Prefab/PlayerFigure", "player", "Attack_2", "Idle"},
        OnceCase{"Prefab/PlayerFigure", "player", "Attack_3", "Idle"},
        OnceCase{"Prefab/PlayerFigure", "player", "Dead", "Dead"},
        OnceCase{"Prefab/EnemyFigure", "Stickman_sphere_Criminal_01", "Reload", "AtkIdle"},
        OnceCase{"Prefab/EnemyFigure", "Stickman_sphere_Criminal_01", "Attack", "Aim"}}) {
    auto* anim = Place("Actor", c.templ)->Find(c.figure)->Get<AnimationController>();
    stage_.Tick();
    anim->SetTrigger(c.trigger);
    EXPECT_EQ(anim->stateName(), c.trigger);
    TickSeconds(anim->graph()->State(c.trigger)->clip->length() + 0.05f);
    EXPECT_EQ(anim->stateName(), c.after) << c.trigger;
  }
}

// Nothing of a figure goes below the floor in any state, sampled every frame of two cycles once
// the fade into the state is over.
TEST_F(FiguresTest, NoStateSinksAFigureThroughTheFloor) {
  for (const char* templ : {"Prefab/PlayerFigure", "Prefab/EnemyFigure"}) {
    SceneObject* figure = Place("Actor", templ)->child(0);
    auto* anim = figure->Get<AnimationController>();
    stage_.Tick();
    for (auto& [name, state] : anim->graph()->states()) {
      anim->SetTrigger(name);
      int frames = static_cast<int>(state.clip->length() * 2 * 60) + 12;
      float lowest = 1e9f;
      std::string where;
      for (int f = 0; f < frames; ++f) {
        stage_.Tick();
        if (anim->fading()) continue;
        for (const std::string& path : anim->graph()->BonePaths()) {
          float y = figure->Find(path)->transform().position().y;
          if (y < lowest) lowest = y, where = path;
        }
      }
      EXPECT_GT(lowest, -0.01f) << templ << " " << name << " " << where;
    }
  }
}

TEST_F(FiguresTest, PosesShowWhatTheirStatesName) {
  SceneObject* hero = Place("Hero", "Prefab/PlayerFigure")->child(0);
  SceneObject* man = Place("Enemy", "Prefab/EnemyFigure")->child(0);
  auto* heroAnim = hero->Get<AnimationController>();
  auto* manAnim = man->Get<AnimationController>();
  Transform& shield = hero->Find(std::string(kArmL) + "sheild")->transform();
  Transform& runShield = hero->Find(std::string(kArmL) + "sheild_run")->transform();
  Transform& head =
      hero->Find("Skelet.c/root/pelvis/spine_01/spine_02/spine_03/neck/head")->transform();
  Transform& gun = man->Find(kGun)->transform();
  stage_.Tick();

  // Defend: the shield stands upright in front of the chest, facing forward.
  heroAnim->SetTrigger("Defend");
  manAnim->SetTrigger("Aim");
  TickSeconds(0.3f);
  EXPECT_GT(glm::dot(shield.forward(), kForward), 0.95f);
  EXPECT_GT(shield.position().z, 0.3f);
  EXPECT_NEAR(shield.position().y, 1.05f, 0.2f);
  EXPECT_NEAR(shield.position().x, 0, 0.15f);
  // Aim: the gun is raised and points where the enemy faces.
  EXPECT_GT(glm::dot(gun.forward(), kForward), 0.95f);
  EXPECT_NEAR(gun.position().y, 1.15f, 0.15f);

  // Run: the running shield is carried forward like a ram.
  heroAnim->SetTrigger("Run");
  TickSeconds(0.3f);
  EXPECT_GT(glm::dot(runShield.forward(), kForward), 0.9f);
  EXPECT_GT(runShield.position().z, 0.3f);

  // Dead: the hero ends lying on its back.
  heroAnim->SetTrigger("Dead");
  TickSeconds(1.5f);
  EXPECT_LT(head.position().y, 0.45f);
  EXPECT_LT(head.position().z, -0.5f);
}

}  // namespace
}  // namespace engine
