/*
 * The position and rotation setters read the whole local vector, change one coordinate and write
 * it back, so the other two survive; SetScale overwrites the whole scale.
 */
#include "game/framework/util.h"

namespace game::Util {

void SetPosX(engine::Transform& t, float x) {
  engine::Vec3 p = t.localPosition();
  p.x = x;
  t.SetLocalPosition(p);
}

void SetPosY(engine::Transform& t, float y) {
  engine::Vec3 p = t.localPosition();
  p.y = y;
  t.SetLocalPosition(p);
}

void SetRotZ(engine::SceneObject& o, float angle) {
  engine::Vec3 e = o.transform().localEulerAngles();
  e.z = angle;
  o.transform().SetLocalEulerAngles(e);
}

void SetScale(engine::Transform& t, float s) { t.SetLocalScale(engine::Vec3(s)); }

}  // namespace game::Util
