#pragma once
// Resumable tasks.
//
//   Routine     a C++20 coroutine that yields what to wait for (Wait)      routine.h
//   Scheduler   steps routines once per frame; stops them by handle,       scheduler.h
//               routine or name; logs a faulty step and ends that task

#include "engine/tasks/routine.h"
#include "engine/tasks/scheduler.h"
