#pragma once
// What differs when the game runs in a browser page rather than as a desktop program: constants
// read with `if constexpr` where it matters, so that code above this folder names no platform.

namespace engine {

#ifdef __EMSCRIPTEN__
inline constexpr bool kInPage = true;
#else
inline constexpr bool kInPage = false;
#endif

// Reports go to the browser's console, one JSON line each, rather than to reports.jsonl.
inline constexpr bool kReportsToConsole = kInPage;
// A page may sound only after a touch, and it resumes its audio device at the player's first
// touch (web/index.html): the device must be open before any sound is played.
inline constexpr bool kAudioDeviceOpensAtStart = kInPage;
// The page has one audio driver, the browser's; a desktop chooses among its system's.
inline constexpr bool kChoosesAudioDriver = !kInPage;
// The page's files live in memory: there is nothing to map, a file is read whole.
inline constexpr bool kMapsFiles = !kInPage;
// The page's file system makes no FIFOs.
inline constexpr bool kMakesFifos = !kInPage;
// The page's C library leaves the environment's locale unnamed.
inline constexpr bool kNamesEnvironmentLocale = !kInPage;

}  // namespace engine
