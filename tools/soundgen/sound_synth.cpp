/*
 * Mixes voices by addition into one buffer whose length is fixed at construction. Tone and Noise
 * turn seconds into sample positions, cut the voice to the buffer and scale each sample by the
 * envelope from Level. Noise calls share one generator, so their order affects the samples.
 * Normalize belongs after the last voice, since anything added later is not scaled.
 */
#include "tools/soundgen/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {
namespace {

float Shape(Wave wave, double phase) {  // phase in cycles
  double f = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine:
      return static_cast<float>(std::sin(2 * std::numbers::pi * f));
    case Wave::Triangle:
      return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
    case Wave::Square:
      return f < 0.5 ? 0.7f : -0.7f;  // squares sound louder: kept down
    case Wave::Saw:
      return static_cast<float>(2 * f - 1) * 0.8f;
  }
  return 0;
}

}  // namespace

SoundSynth::SoundSynth(int rate, float seconds, uint32_t seed)
    : rate_(rate), samples_(static_cast<size_t>(std::lround(seconds * rate)), 0.0f), noise_(seed) {}

size_t SoundSynth::Index(float seconds) const {
  return static_cast<size_t>(std::max(0L, std::lround(seconds * rate_)));
}

// The attack, decay, fade and release factors multiply. With attack 0.001 and decay 0.03, a long
// voice is at half level at t = 0.031, one decay time after the attack.
float SoundSynth::Level(const Envelope& env, float t, float length) const {
  float level = env.attack > 0 ? std::min(1.0f, t / env.attack) : 1.0f;
  if (env.decay > 0) level *= std::exp2(-std::max(0.0f, t - env.attack) / env.decay);
  if (env.fadeOut && length > env.attack)
    level *= std::clamp(1 - (t - env.attack) / (length - env.attack), 0.0f, 1.0f);
  // The last few milliseconds always close to zero, so that no voice ends in a click.
  constexpr float kRelease = 0.004f;
  if (length - t < kRelease) level *= std::max(0.0f, (length - t) / kRelease);
  return level;
}

void SoundSynth::Tone(Wave wave, float fromHz, float toHz, float start, float length, float level,
                      const Envelope& env) {
  size_t first = Index(start);
  // The inner min keeps the unsigned subtraction from wrapping when the voice starts past the end;
  // the count is then 0.
  size_t count = std::min(Index(length), samples_.size() - std::min(first, samples_.size()));
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / rate_;
    // Exponential glide: equal steps of pitch per unit of time, as the ear hears it.
    float hz = fromHz * std::pow(toHz / fromHz, t / length);
    samples_[first + i] += level * Level(env, t, length) * Shape(wave, phase);
    // Adding up the phase keeps the wave continuous while the pitch glides.
    phase += hz / rate_;
  }
}

void SoundSynth::Noise(float start, float length, float level, float cutoffHz,
                       const Envelope& env) {
  size_t first = Index(start);
  size_t count = std::min(Index(length), samples_.size() - std::min(first, samples_.size()));
  std::uniform_real_distribution<float> white(-1.0f, 1.0f);
  // At 6000 Hz and a rate of 22050, alpha is about 0.82; an alpha of 1 passes the noise through
  // unchanged.
  float alpha =
      cutoffHz > 0 ? 1 - std::exp(-2 * std::numbers::pi_v<float> * cutoffHz / rate_) : 1.0f;
  float smoothed = 0;
  for (size_t i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / rate_;
    smoothed += alpha * (white(noise_) - smoothed);
    samples_[first + i] += level * Level(env, t, length) * smoothed;
  }
}

void SoundSynth::Normalize(float peak) {
  float loudest = 0;
  for (float s : samples_) loudest = std::max(loudest, std::abs(s));
  // A silent buffer stays as it is, which avoids dividing by zero.
  if (loudest <= 0) return;
  for (float& s : samples_) s *= peak / loudest;
}

}  // namespace soundgen
