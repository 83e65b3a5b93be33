#pragma once
// Frame time: scaled and unscaled, the time scale, the frame count and the target frame rate.

namespace engine {

struct Time {
  static constexpr float kMaxDelta = 1.0f / 3.0f;  // a long stall never turns into a huge step

  float deltaTime = 0;          // scaled, capped at kMaxDelta
  float unscaledDeltaTime = 0;  // capped at kMaxDelta
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;
  float timeScale = 1;
  long frameCount = 0;  // index of the current frame, from 0; the World counts it at frame end
  int targetFrameRate = 60;

  // A frame's unscaled time from the wall clock's: none for a non-positive (or NaN) delta, at
  // most `cap`.
  static float Capped(float wallDelta, float cap = kMaxDelta) {
    return !(wallDelta > 0) ? 0 : (wallDelta > cap ? cap : wallDelta);
  }
  // `cap` is kMaxDelta for wall-clock frames; a fixed frame step is taken as it is.
  void Advance(float wallDelta, float cap = kMaxDelta) { Step(Capped(wallDelta, cap)); }
  // Moves on by an unscaled time already capped.
  void Step(float d) {
    unscaledDeltaTime = d;
    deltaTime = d * timeScale;
    time += deltaTime;
    unscaledTime += d;
  }
};

}  // namespace engine
