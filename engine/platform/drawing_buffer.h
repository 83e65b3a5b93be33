#pragma once
// DrawingBuffer: how many pixels the game draws per point of the page, and with how many samples,
// for the device at hand. A phone's full density (2.6 to 3.5 pixels a point) with multisampling
// costs seven to twelve times the pixels of one per point and gains little that the eye sees at
// that density; a software renderer pays for every pixel on the CPU. The page shows the drawing
// buffer scaled to its size, so the choice changes sharpness, never layout or input.

namespace engine {

struct DrawingBuffer {
  float density = 1;    // drawing-buffer pixels per page point
  int msaaSamples = 0;  // 0: none

  // `pixelRatio`: the device's pixels per point; `softwareGl`: the browser renders WebGL on the
  // CPU; `msaaSamples`: the settings' samples, for a buffer dense enough to want none.
  static DrawingBuffer For(float pixelRatio, bool softwareGl, int msaaSamples);

  // Densities past this look no sharper on a phone held at arm's length.
  static constexpr float kMaxDensity = 2.0f;
  // From this density on, edges are fine enough without multisampling.
  static constexpr float kNoMsaaFrom = 1.5f;
};

}  // namespace engine
