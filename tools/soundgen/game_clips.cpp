#include "tools/soundgen/game_clips.h"

#include <array>

#include "tools/soundgen/sound_synth.h"

namespace soundgen {
namespace {

GeneratedClip Finish(std::string name, SoundSynth& s, float peak, bool loops = false) {
  s.Normalize(peak);
  return GeneratedClip{std::move(name), s.samples(), s.rate(), loops};
}

// A sharp crack that falls in pitch.
GeneratedClip Shot() {
  SoundSynth s(kRate, 0.16f, 11);
  s.Noise(0, 0.05f, 0.8f, 6000, {.attack = 0.001f, .decay = 0.012f});
  s.Tone(Wave::Square, 1100, 180, 0, 0.14f, 0.5f, {.attack = 0.001f, .decay = 0.03f});
  return Finish("shot", s, 0.8f);
}

// A bright metallic clang: inharmonic partials ringing out at different speeds.
GeneratedClip ShieldHit() {
  SoundSynth s(kRate, 0.45f, 12);
  s.Noise(0, 0.02f, 0.6f, 8000, {.attack = 0.0005f, .decay = 0.005f});
  constexpr std::array<std::array<float, 3>, 4> kPartials = {
      {{523, 0.5f, 0.09f}, {1231, 0.35f, 0.07f}, {1873, 0.25f, 0.05f}, {2647, 0.2f, 0.035f}}};
  for (const auto& [hz, level, decay] : kPartials)
    s.Tone(Wave::Sine, hz, hz * 0.995f, 0, 0.45f, level, {.attack = 0.001f, .decay = decay});
  return Finish("shieldHit", s, 0.75f);
}

// Splintering wood: a low thump under dull crackles.
GeneratedClip CrateBurst() {
  SoundSynth s(kRate, 0.6f, 13);
  s.Tone(Wave::Sine, 140, 45, 0, 0.3f, 0.9f, {.attack = 0.002f, .decay = 0.06f});
  s.Noise(0, 0.5f, 0.7f, 1400, {.attack = 0.002f, .decay = 0.09f});
  constexpr std::array<float, 5> kCracks = {0.03f, 0.07f, 0.12f, 0.19f, 0.27f};
  for (float at : kCracks) s.Noise(at, 0.03f, 0.5f, 3500, {.attack = 0.001f, .decay = 0.006f});
  return Finish("crateBurst", s, 0.85f);
}

// A short punch: a falling body tone with a burst of noise.
GeneratedClip EnemyHit() {
  SoundSynth s(kRate, 0.3f, 14);
  s.Tone(Wave::Triangle, 320, 70, 0, 0.28f, 0.9f, {.attack = 0.002f, .decay = 0.05f});
  s.Noise(0, 0.08f, 0.5f, 2500, {.attack = 0.001f, .decay = 0.02f});
  return Finish("enemyHit", s, 0.85f);
}

// A dull thud into the body, under a short crunch: the hero is struck.
GeneratedClip BodyHit() {
  SoundSynth s(kRate, 0.35f, 17);
  s.Tone(Wave::Sine, 180, 55, 0, 0.32f, 1.0f, {.attack = 0.002f, .decay = 0.07f});
  s.Noise(0, 0.12f, 0.6f, 1800, {.attack = 0.001f, .decay = 0.025f});
  return Finish("bodyHit", s, 0.9f);
}

// A falling minor line that sinks into a low drone: the level is lost.
GeneratedClip Defeat() {
  SoundSynth s(kRate, 1.4f, 18);
  constexpr std::array<float, 3> kNotes = {392.0f, 311.13f, 261.63f};
  for (size_t i = 0; i < kNotes.size(); ++i) {
    float at = 0.22f * static_cast<float>(i);
    float length = i + 1 == kNotes.size() ? 1.4f - at : 0.26f;
    s.Tone(Wave::Triangle, kNotes[i], kNotes[i] * 0.97f, at, length, 0.6f,
           {.attack = 0.01f, .decay = 0.3f});
  }
  s.Tone(Wave::Saw, 65.41f, 61.0f, 0.44f, 0.96f, 0.25f, {.attack = 0.05f, .fadeOut = true});
  return Finish("defeat", s, 0.8f);
}

// A rising whoosh of filtered noise with a low push under it: a rush starts.
GeneratedClip Rush() {
  SoundSynth s(kRate, 0.3f, 19);
  s.Noise(0, 0.28f, 0.5f, 900, {.attack = 0.06f, .fadeOut = true});
  s.Noise(0.04f, 0.2f, 0.3f, 3000, {.attack = 0.05f, .fadeOut = true});
  s.Tone(Wave::Sine, 90, 160, 0, 0.25f, 0.4f, {.attack = 0.02f, .fadeOut = true});
  return Finish("rush", s, 0.7f);
}

// A short soft click for buttons.
GeneratedClip Tap() {
  SoundSynth s(kRate, 0.06f, 20);
  s.Tone(Wave::Sine, 1500, 900, 0, 0.05f, 0.7f, {.attack = 0.001f, .decay = 0.008f});
  s.Noise(0, 0.01f, 0.2f, 6000, {.attack = 0.0005f, .decay = 0.002f});
  return Finish("tap", s, 0.6f);
}

// A rising major arpeggio that rings on its top note.
GeneratedClip Win() {
  SoundSynth s(kRate, 1.3f, 15);
  constexpr std::array<float, 4> kNotes = {523.25f, 659.25f, 783.99f, 1046.5f};
  for (size_t i = 0; i < kNotes.size(); ++i) {
    float at = 0.12f * static_cast<float>(i);
    float length = i + 1 == kNotes.size() ? 1.3f - at : 0.3f;
    s.Tone(Wave::Triangle, kNotes[i], kNotes[i], at, length, 0.6f,
           {.attack = 0.01f, .decay = 0.25f});
    s.Tone(Wave::Square, kNotes[i] * 2, kNotes[i] * 2, at, length, 0.08f,
           {.attack = 0.01f, .decay = 0.15f});
  }
  return Finish("win", s, 0.8f);
}

// Four bars at 120 beats a minute (8 s), A minor, F, C, G: bass, arpeggio and off-beat hats.
// Every note ends inside the loop, so it repeats without a seam.
GeneratedClip MusicLoop() {
  constexpr float kBeat = 0.5f;
  constexpr float kEighth = kBeat / 2;
  SoundSynth s(kRate, 16 * kBeat, 16);
  struct Bar {
    float bass;
    std::array<float, 3> chord;
  };
  constexpr std::array<Bar, 4> kBars = {{{110.0f, {220.0f, 261.63f, 329.63f}},
                                         {87.31f, {174.61f, 220.0f, 261.63f}},
                                         {130.81f, {261.63f, 329.63f, 392.0f}},
                                         {98.0f, {196.0f, 246.94f, 293.66f}}}};
  for (size_t bar = 0; bar < kBars.size(); ++bar) {
    float barStart = 4 * kBeat * static_cast<float>(bar);
    for (int e = 0; e < 8; ++e) {
      float at = barStart + kEighth * static_cast<float>(e);
      s.Tone(Wave::Saw, kBars[bar].bass, kBars[bar].bass, at, kEighth * 0.9f, 0.35f,
             {.attack = 0.005f, .fadeOut = true});
      const int order[8] = {0, 1, 2, 1, 0, 1, 2, 1};
      float note = kBars[bar].chord[order[e]] * 2;
      s.Tone(Wave::Triangle, note, note, at, kEighth * 0.8f, 0.25f,
             {.attack = 0.004f, .decay = 0.08f});
      if (e % 2 == 1) s.Noise(at, 0.04f, 0.12f, 0, {.attack = 0.001f, .decay = 0.01f});
    }
  }
  return Finish("bgm", s, 0.7f, true);
}

}  // namespace

std::vector<GeneratedClip> MakeGameClips() {
  return {Shot(),   ShieldHit(), CrateBurst(), EnemyHit(), BodyHit(),
          Defeat(), Rush(),      Tap(),        Win(),      MusicLoop()};
}

}  // namespace soundgen
