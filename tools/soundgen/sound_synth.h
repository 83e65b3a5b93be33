#pragma once
// SoundSynth: a mono buffer of float samples (-1..1) that clips are written into, voice by
// voice: tones that glide between two pitches, noise, each with a short attack and an
// exponential or linear decay. Noise comes from a seeded generator, so every build makes the
// same bytes.

#include <cstdint>
#include <random>
#include <vector>

namespace soundgen {

enum class Wave { Sine, Triangle, Square, Saw };

struct Envelope {
  float attack = 0.005f;  // seconds to full level
  float decay = 0;        // > 0: exponential fall, the level halves every `decay` seconds
  bool fadeOut = false;   // linear fall to zero over the voice's length (after the attack)
};

class SoundSynth {
 public:
  SoundSynth(int rate, float seconds, uint32_t seed = 1);

  int rate() const { return rate_; }
  const std::vector<float>& samples() const { return samples_; }

  // A tone from `start` for `length` seconds whose pitch glides from `fromHz` to `toHz`.
  void Tone(Wave wave, float fromHz, float toHz, float start, float length, float level,
            const Envelope& env);
  // White noise, smoothed by a one-pole low-pass at about `cutoffHz` (0: unfiltered).
  void Noise(float start, float length, float level, float cutoffHz, const Envelope& env);
  // Scales the whole buffer so that its peak is `peak`.
  void Normalize(float peak);

 private:
  float Level(const Envelope& env, float t, float length) const;
  size_t Index(float seconds) const;

  int rate_;
  std::vector<float> samples_;
  std::minstd_rand noise_;
};

}  // namespace soundgen
