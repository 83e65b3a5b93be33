#pragma once
// What differs when the game runs in a browser page rather than as a desktop program.

namespace engine {

#ifdef __EMSCRIPTEN__
// Reports go to the browser's console, one JSON line each, rather than to reports.jsonl.
inline constexpr bool kReportsToConsole = true;
#else
inline constexpr bool kReportsToConsole = false;
#endif

}  // namespace engine
