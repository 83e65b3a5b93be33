#include "engine/platform/page_vibration.h"

#include <algorithm>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page may have no navigator.vibrate, or refuse it before the first touch: both are no.
EM_JS(void, sr_page_vibrate, (int milliseconds), {
  try {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
  } catch (e) {
  }
});
#endif

namespace engine {

void PageVibration::Vibrate(float seconds, [[maybe_unused]] float strength) {
  int ms = static_cast<int>(std::lround(std::clamp(seconds, 0.0f, 10.0f) * 1000));
  if (ms <= 0) return;
#ifdef __EMSCRIPTEN__
  sr_page_vibrate(ms);
#endif
}

}  // namespace engine
