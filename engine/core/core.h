#pragma once
// The engine's core: the scene graph, the frame loop and the services every module uses.
//
//   SceneObject    named node with tag, layer, active flag, components, children   scene_object.h
//   Transform      local and world pose of a scene object                           transform.h
//   Component      behaviour on an object, with its hooks and enabled flag          component.h
//   Ref<T>         a handle that reads null once its target is removed              ref.h
//   Delegate       a callback with (object, method) identity that knows when its
//                  object is gone; DelegateList calls them without copying         delegate*.h
//   EnumTable      one name table per enum: parsing, printing, the type's name      enum_table.h
//   Scene          root objects owned together                                      scene.h
//   World          loaded scenes, the frame loop, installed systems                 world.h
//   WorldSystem    a system run at fixed points of each frame                       world_system.h
//   ProcessState   process-wide state put back when the last World ends             process_state.h
//   Time, Random   frame time and time scale; the seedable generator                time.h random.h
//   Settings       tags, layers, collisions, gravity, fixed step from settings.json settings.h
//   WallClock      the date and time the game sees (a run may move the calendar)  wall_clock.h
//   Log            level-tagged lines to console, file, test captures, recent lines log.h
//   FrameTimings   what one frame cost, phase by phase, and its allocations         frame_timings.h
//   AllocationCount  the heap allocations (with the counting allocator)         allocation_count.h
//   math.h         vectors, rotations and the space conventions
//   world_hash.h   a fingerprint of a World's state, for determinism checks
//   run_hook.h     runs a component hook, logging a fault instead of ending the frame

#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/core/delegate_list.h"
#include "engine/core/enum_table.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
