/*
 * Gives a struck shield its feedback through two independent timers: a tween shakes the transform,
 * and a countdown in the frame step ends the colour flash. Creation collects the meshes with their
 * own colours, which each flash blends from and returns to.
 */
#include "game/battle/shield.h"

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/battle/player_ctrl.h"

namespace game {
namespace {

const engine::Color kFlashColor{1, 0.5f, 0.08f, 1};  // a hot orange, loud on the pale floor

engine::ShakeSettings StrikeShake() {
  engine::ShakeSettings s;
  s.duration = 0.1f;
  s.strength = engine::Vec3(0.1f);
  s.vibration = 10;
  s.randomness = 90;
  s.snapping = false;
  s.fadeOut = true;
  return s;
}

}  // namespace

void Shield::OnCreate() {
  isShake = false;
  AddLooks(object());
  // Climbs to the nearest ancestor with a PlayerCtrl; without one, the shield flashes its own
  // meshes alone.
  for (engine::SceneObject* o = object().parent(); o; o = o->parent()) {
    if (!o->Get<PlayerCtrl>()) continue;
    for (const char* part : {"ring", "line/guard"})
      if (engine::SceneObject* found = o->Find(part)) AddLooks(*found);
    break;
  }
  engine::TweenOptions options;
  // The callback tests a Ref, so it does nothing once the shield is gone.
  engine::Ref<Shield> self(this);
  options.onDone = [self] {
    if (self) self->isShake = false;
  };
  shake_ = engine::ReusableShake(std::move(options));
}

void Shield::ShakePostion() {
  // Comes before the shake test, so a strike during a shake still renews the flash time.
  Flash(true);
  if (isShake) return;
  isShake = true;
  shake_.Start(transform(), StrikeShake());
}

void Shield::AddLooks(engine::SceneObject& part) {
  for (engine::MeshDrawer* drawer : part.GetInChildren<engine::MeshDrawer>(true))
    looks_.push_back(Look{drawer, drawer->color});
}

void Shield::OnUpdate() {
  if (flashLeft_ <= 0) return;
  flashLeft_ -= world().time().deltaTime;
  if (flashLeft_ <= 0) Flash(false);
}

void Shield::OnDisable() {
  if (flashLeft_ > 0) Flash(false);
}

bool Shield::SetOwnColor(engine::MeshDrawer& drawer, const engine::Color& color) {
  for (Look& look : looks_)
    if (look.drawer.get() == &drawer) look.color = color;
  return flashLeft_ > 0;
}

void Shield::Flash(bool on) {
  flashLeft_ = on ? kFlashTime : 0;
  for (Look& look : looks_) {
    if (!look.drawer) continue;
    // Blending starts from the saved colour, so repeated strikes don't drift toward orange: a blue
    // of 1 becomes 0.2 + 0.8 * 0.08 = 0.264 every time.
    look.drawer->color = on ? glm::mix(look.color, kFlashColor, 0.8f) : look.color;
  }
}

}  // namespace game
