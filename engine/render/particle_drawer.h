#pragma once
// ParticleDrawer: the World's list of particle systems to draw, and their drawing. Systems add
// themselves while they are active. With a GLES renderer, each frame's scene gets every system's
// particles on top, as camera-facing quads blended over it and tested against its depth, one
// batch per system; with any other renderer nothing is built, so headless runs pay only for
// the simulation.

#include <vector>

#include "engine/core/random.h"
#include "engine/core/world_system.h"
#include "engine/render/particle_quads.h"

namespace engine {

class ParticleSystem;
class World;

struct ParticleDrawStats {
  int batches = 0;  // draw calls: one per system with live particles
  int quads = 0;
};

class ParticleDrawer : public WorldSystem {
 public:
  // The World's drawer, installed after its renderer so that it draws after the scene.
  static ParticleDrawer& Of(World& world);
  explicit ParticleDrawer(World& world);
  ~ParticleDrawer() override;

  void Add(ParticleSystem& system) { systems_.push_back(&system); }
  void Remove(ParticleSystem& system) { std::erase(systems_, &system); }
  const std::vector<ParticleSystem*>& systems() const { return systems_; }
  const ParticleDrawStats& lastFrame() const { return lastFrame_; }
  // The particles' own random numbers, seeded from the World's seed: effects never shift the
  // numbers the game draws, and a run with the same seed makes the same particles.
  Random& random() { return random_; }

  void Render(World& world) override;

 private:
  World& world_;
  std::vector<ParticleSystem*> systems_;
  Random random_;
  ParticleQuads quads_;
  ParticleDrawStats lastFrame_;
};

}  // namespace engine
