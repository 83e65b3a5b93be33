/*
 * Finds the step's islands in two passes over the world's objects, skipping the settled ones. The
 * first numbers the objects that are neither static nor kinematic and unites those that touch; the
 * second writes each one's island back and settles parked static or kinematic objects.
 */
#include "engine/physics/parked_island_manager.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace engine {

void ParkedIslandManager::updateActivationState(btCollisionWorld* world,
                                                btDispatcher* dispatcher) {
  btCollisionObjectArray& objects = world->getCollisionObjectArray();
  int index = 0;
  for (int i = 0; i < objects.size(); ++i) {
    if (states_[i] == kSettled) continue;
    btCollisionObject* o = objects[i];
    if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
    o->setCompanionId(-1);
    o->setHitFraction(btScalar(1));
  }
  initUnionFind(index);
  findUnions(dispatcher, world);
}

void ParkedIslandManager::storeIslandActivationState(btCollisionWorld* world) {
  btCollisionObjectArray& objects = world->getCollisionObjectArray();
  btUnionFind& unions = getUnionFind();
  // Must count in the same order as the first pass, since this number picks the object's
  // union-find element.
  int index = 0;
  for (int i = 0; i < objects.size(); ++i) {
    uint8_t& state = states_[i];
    if (state == kSettled) continue;
    btCollisionObject* o = objects[i];
    if (!o->isStaticOrKinematicObject()) {
      o->setIslandTag(unions.find(index));
      // From here on m_sz holds the object's place in the world's list, not a set's size.
      unions.getElement(index).m_sz = i;
      o->setCompanionId(-1);
      ++index;
    } else {
      o->setIslandTag(-1);
      o->setCompanionId(-2);
      if (state == kParked) state = kSettled;
    }
  }
}

}  // namespace engine
