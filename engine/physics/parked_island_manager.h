#pragma once
// The step's search for islands (groups of bodies that touch or are jointed, solved together and
// put to sleep together) without looking at parked static and kinematic objects, which belong to
// no island. Bullet's own search walks every object of the world twice a step; in a crowded level
// most of them are the parked bones of living figures.

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <cstdint>
#include <vector>

namespace engine {

// What the step knows of the object at each place of Bullet's list, beside it.
enum ParkState : uint8_t {
  kInPlay = 0,
  kParked = 1,   // meets nothing and is not simulated; the next step's search looks at it once
  kSettled = 2,  // parked, static or kinematic, and left by a search as Bullet's would leave it
};

class ParkedIslandManager : public btSimulationIslandManager {
 public:
  // `states`: index for index with the world's objects, kept by whoever adds and removes them.
  explicit ParkedIslandManager(std::vector<uint8_t>& states) : states_(states) {}

  // Bullet's own results bit for bit: every other object gets the place in the search it would
  // have had (settled objects take none there, being static or kinematic), so islands are found,
  // numbered and solved in the same order. A settled object keeps what the search last gave it:
  // no island, no solver body, a full hit fraction; nothing changes those while it is parked.
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
  void storeIslandActivationState(btCollisionWorld* world) override;

 private:
  std::vector<uint8_t>& states_;
};

}  // namespace engine
