#include "engine/platform/drawing_buffer.h"

#include <algorithm>

namespace engine {

DrawingBuffer DrawingBuffer::For(float pixelRatio, bool softwareGl, int msaaSamples) {
  float ratio = pixelRatio > 0 ? pixelRatio : 1;
  // On the CPU every pixel counts: one per point, and no samples.
  if (softwareGl) return {std::min(ratio, 1.0f), 0};
  float density = std::min(ratio, kMaxDensity);
  return {density, density >= kNoMsaaFrom ? 0 : std::max(msaaSamples, 0)};
}

}  // namespace engine
