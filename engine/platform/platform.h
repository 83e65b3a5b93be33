#pragma once
// The platform: everything that talks to the device.
//
//   SdlWindow        the SDL2 window, its OpenGL ES 3.0 context, frame pacing        sdl_window.h
//   Window           what the renderer needs of a window                                 window.h
//   GlDriver         the driver behind a window's context: software or not          gl_driver.h
//   SdlApi           SDL's functions: loaded with the first window, linked in the page  sdl_api.h
//   MixerApi         SDL_mixer's: loaded with the first sound, linked in the page     mixer_api.h
//   MappedFile       a file's bytes mapped read-only, or read whole where files are in memory
//   InputState       the frame's pointer, key, focus and quit events                input_state.h
//   InputEvent       one platform event; key names for scripted input               input_event.h
//   window_points.h  window and touch positions to screen pixels from the bottom-left
//   AppFocus         app focus gained and lost, for whoever listens                   app_focus.h
//   Prefs            the preference store: SqlitePrefs in the data folder, MemoryPrefs    prefs.h
//   PrefsBatch       values stored together, all or none (Prefs::Commit)                  prefs.h
//   PrefsFolder      picks, recovers and resets the store of a data folder       prefs_folder.h
//   DataFolderLock   one game per data folder                                data_folder_lock.h
//   StoredValue      a stored value read as the kind asked for (hand edits)      stored_value.h
//   WriteFailureLog  one error line per burst of failed writes            write_failure_log.h
//   BrowserPrefs     the store of the web build, in the page's localStorage     browser_prefs.h
//   Vibration        SdlRumble, PageVibration, SilentVibration (recording)      vibration.h
//   FrameLoop        runs the frames: a loop, or the browser's animation frames    frame_loop.h
//   FileWatcher      the files written in a folder tree (inotify), for live reload file_watcher.h
//   browser_page.h   what differs in a browser page, as constants for `if constexpr`
//   web_compat/      <coroutine> and float from_chars for the web build's C++ library

#include "engine/platform/app_focus.h"
#include "engine/platform/input_state.h"
#include "engine/platform/prefs.h"
#include "engine/platform/vibration.h"
