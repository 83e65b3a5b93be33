/*
 * Simulates particles on the CPU. Play resets the emission cycle, and each frame OnUpdate passes
 * the elapsed time to Simulate, which ages and moves the living particles and then walks the
 * cycle, with Emit counting what is due and Spawn creating it. Spawn takes its random numbers from
 * the World's ParticleDrawer, so all systems of a World share one sequence and the order in which
 * they spawn affects the result.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/json_value.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_drawer.h"

namespace engine {
namespace {

constexpr float kMinDuration = 1e-3f;  // a zero-length looping cycle would never end a frame

// A uniform height z with a uniform angle gives directions spread evenly over the sphere. The max
// keeps rounding from putting a negative number under the root.
Vec3 SphereDirection(Random& r) {
  float z = r.Range(-1.0f, 1.0f);
  float phi = r.Range(0.0f, 2 * glm::pi<float>());
  float s = std::sqrt(std::max(0.0f, 1 - z * z));
  return {s * std::cos(phi), s * std::sin(phi), z};
}

// Uniform over the cap of directions within `halfAngle` degrees of +Z.
Vec3 ConeDirection(Random& r, float halfAngle) {
  // An angle of 0 gives cosMax 1, so each direction is +Z; 180 gives -1, the whole sphere.
  float cosMax = std::cos(glm::radians(std::clamp(halfAngle, 0.0f, 180.0f)));
  float z = r.Range(cosMax, 1.0f);
  float phi = r.Range(0.0f, 2 * glm::pi<float>());
  float s = std::sqrt(std::max(0.0f, 1 - z * z));
  return {s * std::cos(phi), s * std::sin(phi), z};
}

Vec3 DiscPoint(Random& r, float radius) {
  // The root evens out the density by area: a quarter of the points fall within half the radius,
  // as a quarter of the area does.
  float d = radius * std::sqrt(r.Value());
  float phi = r.Range(0.0f, 2 * glm::pi<float>());
  return {d * std::cos(phi), d * std::sin(phi), 0};
}

// Calls `f` for every particle system on `o` and below it, inactive ones included. It allocates
// nothing: pooled effects stop and start their systems on every use.
template <typename F>
void EachSystemBelow(SceneObject& o, F&& f) {
  for (auto& c : o.components())
    if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && !c->destroying()) f(*ps);
  for (auto& child : o.children()) EachSystemBelow(*child, f);
}

}  // namespace

void FieldCodec<ParticleBurst>::Read(ParticleBurst& v, const Json& j, RefResolver&) {
  if (!j.is_object()) throw JsonValueError(j, "is not a burst {\"time\": s, \"count\": n}");
  // Read into a local, so a bad value throws before `v` is touched. A key left out takes the
  // default 0, not what `v` held.
  ParticleBurst read;
  try {
    if (j.contains("time")) read.time = json_value::Number(j["time"], 0, 1e6f);
  } catch (const JsonValueError& e) {
    throw JsonValueError("/time", e);
  }
  try {
    if (j.contains("count"))
      read.count =
          static_cast<int>(json_value::Integer(j["count"], 0, ParticleSystem::kMaxParticles));
  } catch (const JsonValueError& e) {
    throw JsonValueError("/count", e);
  }
  v = read;
}

void ParticleSystem::Describe(Fields<ParticleSystem>& f) {
  // These names are the keys templates use, so renaming one breaks the templates that set it.
  f.Add("duration", &ParticleSystem::duration, FieldRange{0, 3600})
      .Add("looping", &ParticleSystem::looping)
      .Add("startLifetime", &ParticleSystem::startLifetime, FieldRange{0, 600})
      .Add("startSpeed", &ParticleSystem::startSpeed)
      .Add("startSize", &ParticleSystem::startSize, FieldRange{0, 1000})
      .Add("startColors", &ParticleSystem::startColors)
      .Add("emissionRate", &ParticleSystem::emissionRate, FieldRange{0, kMaxParticles})
      .Add("bursts", &ParticleSystem::bursts)
      .Add("shape", &ParticleSystem::shape)
      .Add("shapeRadius", &ParticleSystem::shapeRadius, FieldRange{0, 1000})
      .Add("shapeAngle", &ParticleSystem::shapeAngle)
      .Add("gravityModifier", &ParticleSystem::gravityModifier)
      .Add("fadeOverLifetime", &ParticleSystem::fadeOverLifetime)
      .Add("maxParticles", &ParticleSystem::maxParticles, FieldRange{0, kMaxParticles})
      .Add("playOnEnable", &ParticleSystem::playOnEnable);
}

template <typename F>
void ParticleSystem::EachTarget(bool withChildren, F&& f) {
  f(*this);
  if (!withChildren) return;
  // The walk starts at the system's own object, so it meets this system again, hence the check
  // below. Other systems on the same object are reached too.
  EachSystemBelow(object(), [&](ParticleSystem& ps) {
    if (&ps != this) f(ps);
  });
}

void ParticleSystem::Play(bool withChildren) {
  EachTarget(withChildren, [](ParticleSystem& s) {
    s.playing_ = true;
    s.cycleTime_ = 0;
    s.rateCarry_ = 0;
  });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  EachTarget(withChildren, [clear](ParticleSystem& s) {
    s.playing_ = false;
    if (clear) s.particles_.clear();
  });
}

void ParticleSystem::OnEnable() {
  drawer_ = &ParticleDrawer::Of(world());
  drawer_->Add(*this);
  if (playOnEnable) Play(false);
}

// Leaves playing_ and the particles as they are, so a system switched off in mid-cycle resumes
// from there unless playOnEnable restarts the cycle.
void ParticleSystem::OnDisable() {
  if (drawer_) drawer_->Remove(*this);
}

void ParticleSystem::OnCreate() { particles_.reserve(static_cast<size_t>(PeakParticles())); }

int ParticleSystem::PeakParticles() const {
  double cycle = std::max(duration, kMinDuration);
  // The extra one allows for the fraction carried over in rateCarry_. With duration 0.25, lifetime
  // 0.7, no rate and a burst of 6, a cycle counts 0 + 1 + 6 = 7, and ceil(2.8) + 1 = 4 cycles
  // overlap, giving 28. The sums stay in double until clamped, so large settings cannot overflow
  // the int.
  double perCycle = std::ceil(std::max(emissionRate, 0.0f) * cycle) + 1;
  for (const ParticleBurst& b : bursts) perCycle += std::max(b.count, 0);
  double cycles = std::ceil(std::max(startLifetime, 0.0f) / cycle) + 1;
  return static_cast<int>(
      std::clamp(perCycle * cycles, 0.0, static_cast<double>(std::max(maxParticles, 0))));
}

void ParticleSystem::OnUpdate() { Simulate(world().time().deltaTime); }

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0 || !isAlive()) return;
  // Moving comes before emitting, so new particles end their first frame at age 0 and at their
  // starting point.
  Move(dt);
  float cycle = std::max(duration, kMinDuration);
  float from = cycleTime_;
  float left = dt;
  // Each pass covers the part of the frame that lies in one cycle. With a 0.25 s loop at 0.2 and a
  // frame of 0.1, it emits for 0.2 to 0.25, then for 0 to 0.05.
  while (playing_) {
    float to = std::min(from + left, cycle);
    Emit(from, to);
    left -= to - from;
    if (to < cycle) {
      cycleTime_ = to;
      break;
    }
    if (!looping) {
      playing_ = false;
      cycleTime_ = cycle;
      break;
    }
    from = 0;
    // The frame ended exactly with the cycle, so a burst at time 0 waits for the next frame.
    if (left <= 0) {
      cycleTime_ = 0;
      break;
    }
  }
}

void ParticleSystem::Move(float dt) {
  std::erase_if(particles_, [dt](Particle& p) {
    p.age += dt;
    return p.age >= p.lifetime;
  });
  Vec3 fall = world().settings().gravity * gravityModifier * dt;
  // Velocity changes before position, so a particle already falls by this frame's gravity in this
  // frame.
  for (Particle& p : particles_) {
    p.velocity += fall;
    p.position += p.velocity * dt;
  }
}

void ParticleSystem::Emit(float from, float to) {
  int count = 0;
  // The end is excluded, so a burst on the border between two frames fires once, in the later one.
  // A burst timed at or after the cycle's end does not fire.
  for (const ParticleBurst& b : bursts)
    if (b.time >= from && b.time < to) count += std::max(b.count, 0);
  // At 25 per second and 0.1 s frames, 2.5 are due: 2 come out and 0.5 is carried, so the next
  // frame emits 3.
  rateCarry_ += std::max(emissionRate, 0.0f) * (to - from);
  int fromRate = static_cast<int>(rateCarry_);
  rateCarry_ -= static_cast<float>(fromRate);
  Spawn(count + fromRate);
}

void ParticleSystem::Spawn(int count) {
  // Particles beyond the limit are dropped, not postponed. The room is negative if maxParticles
  // was lowered below the number alive.
  count = std::min(count, maxParticles - static_cast<int>(particles_.size()));
  if (count <= 0) return;
  // Room for as many as one cycle can have alive at once, taken in one go: a pooled effect
  // grows its list once, on its first play, and never again.
  const size_t needed = particles_.size() + static_cast<size_t>(count);
  if (needed > particles_.capacity()) {
    // Without looping, emission lasts `duration` at most, so a longer lifetime adds no more: rate
    // 10, duration 1 and lifetime 5 count 10, plus one spare.
    float span = looping ? startLifetime : std::min(startLifetime, std::max(duration, 0.0f));
    float alive = std::max(emissionRate, 0.0f) * std::max(span, 0.0f);
    for (const ParticleBurst& b : bursts) alive += static_cast<float>(std::max(b.count, 0));
    const size_t peak = static_cast<size_t>(std::min(static_cast<float>(maxParticles), alive + 1));
    particles_.reserve(std::max(needed, peak));
  }
  Random& random = ParticleDrawer::Of(world()).random();
  const Transform& t = transform();
  Quat rotation = t.rotation();
  for (int i = 0; i < count; ++i) {
    Vec3 dir, local;
    if (shape == ParticleShape::Sphere) {
      dir = SphereDirection(random);
      // The cube root fills the ball evenly by volume, and using `dir` for both makes each
      // particle fly straight out from the centre.
      local = dir * (shapeRadius * std::cbrt(random.Value()));
    } else {
      dir = ConeDirection(random, shapeAngle);
      local = DiscPoint(random, shapeRadius);
    }
    Particle p;
    p.position = t.TransformPoint(local);
    // Only the object's rotation is applied, so its scale does not change the speed.
    p.velocity = rotation * dir * startSpeed;
    // Kept above zero because DrawColor divides by it.
    p.lifetime = std::max(startLifetime, 1e-4f);
    p.size = startSize;
    if (!startColors.empty())
      p.color = startColors[random.Range(0, static_cast<int>(startColors.size()))];
    particles_.push_back(p);
  }
}

Color ParticleSystem::DrawColor(const Particle& p) const {
  Color c = p.color;
  if (fadeOverLifetime) c.a *= std::clamp(1 - p.age / p.lifetime, 0.0f, 1.0f);
  return c;
}

}  // namespace engine
