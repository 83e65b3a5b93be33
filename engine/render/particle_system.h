#pragma once
// ParticleSystem: emits short-lived particles from its object and moves them every frame on
// scaled time. One emission cycle lasts `duration` seconds: particles come at `emissionRate` per
// second and in `bursts` at set times of the cycle; a looping system starts the next cycle, any
// other stops emitting at its end. Particles leave from a sphere or a cone (opening along the
// object's forward axis), live `startLifetime` seconds in world space, fall by the world's
// gravity times `gravityModifier`, and with `fadeOverLifetime` fade out as they age.
//
// Simulation stays apart from drawing: this component only keeps the particles, and the World's
// ParticleDrawer draws them as camera-facing quads (particle_quads.h), one batch per system.

#include <string_view>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class ParticleShape { Sphere, Cone };

constexpr auto NamesOf(ParticleShape) {
  return MakeEnumNames<ParticleShape>(
      "ParticleShape", {{"sphere", ParticleShape::Sphere}, {"cone", ParticleShape::Cone}});
}

// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
  float time = 0;
  int count = 0;
  bool operator==(const ParticleBurst&) const = default;
};

// Written {"time": 0, "count": 30} in templates.
template <>
struct FieldCodec<ParticleBurst> {
  static void Read(ParticleBurst& v, const Json& j, RefResolver&);
  static void Copy(ParticleBurst& dst, const ParticleBurst& src, const CopyMap&) { dst = src; }
};

struct Particle {
  Vec3 position{0};  // world space
  Vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
  float size = 1;
  Color color{1};  // the start colour; the fade applies when drawn (Particle::DrawColor)
};

class ParticleDrawer;

class ParticleSystem : public Component {
 public:
  float duration = 1;  // seconds of one emission cycle
  bool looping = false;
  float startLifetime = 1;  // seconds each particle lives
  float startSpeed = 5;     // units per second, away from the shape's centre
  float startSize = 0.2f;   // edge of a particle's quad, in world units
  // Each particle takes one of these at random.
  std::vector<Color> startColors{Color(1)};
  float emissionRate = 10;  // particles per second of the cycle
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 0;  // particles start this far from the centre at most
  float shapeAngle = 25;  // the cone's half-angle, degrees
  float gravityModifier = 0;
  bool fadeOverLifetime = true;
  static constexpr int kMaxParticles = 100000;  // per system; larger counts are refused at load
  int maxParticles = 1000;
  // Starts a cycle each time the system is switched on (an effect shown by activating its
  // object); pooled effects leave it off and are played by their owner.
  bool playOnEnable = false;

  static void Describe(Fields<ParticleSystem>& f);

  // Starts a new cycle (the particles alive stay); `withChildren` plays the systems below too.
  void Play(bool withChildren = true);
  // Ends emission; the particles alive live on unless `clear` removes them.
  void Stop(bool withChildren = true, bool clear = false);
  // True while a cycle runs.
  bool isPlaying() const { return playing_; }
  // Playing, or particles still alive.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  // Seconds into the current cycle.
  float cycleTime() const { return cycleTime_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances the system by `dt` seconds; OnUpdate calls it with the frame's scaled time.
  void Simulate(float dt);
  void OnUpdate() override;
  // Sizes the particle buffer for PeakParticles(), so that playing the effect allocates nothing.
  void OnCreate() override;
  // Active systems are on the World's particle drawer.
  void OnEnable() override;
  void OnDisable() override;

  // The most particles alive at once when each cycle lives out its particles' lifetime: the
  // cycles a particle's lifetime overlaps, each with its bursts and its rate, within
  // maxParticles.
  int PeakParticles() const;

  // The colour of a particle as drawn now: its start colour, faded by age when the system fades.
  Color DrawColor(const Particle& p) const;

 private:
  template <typename F>
  void EachTarget(bool withChildren, F&& f);
  void Move(float dt);
  void Emit(float from, float to);
  void Spawn(int count);

  ParticleDrawer* drawer_ = nullptr;
  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0;
  float rateCarry_ = 0;  // fraction of a particle owed by the emission rate
};

}  // namespace engine
