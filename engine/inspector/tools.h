#pragma once
// Tools for the people who make the game: what frames cost, and the in-game inspector.
//
//   FrameStats      each recent frame's phase times, draw calls and allocations;
//                   the --stats line once a second                                  frame_stats.h
//   FieldEdit       a live component's described fields as JSON, set through the
//                   loader's own checks                                             field_edit.h
//   Inspector       (desktop builds with SR_INSPECTOR) F1 shows it over the frame:
//                   scene tree, selected object, frame graphs, time, log, and the
//                   panels the game adds                                            inspector.h
//   PanelUi         the widgets such a panel draws with                             panel_ui.h
//   SceneTreePanel, ObjectPanel, FramePanel, TimePanel, LogPanel   its windows and tabs
//   ImguiPainter, ImguiSdlInput   the GUI library's glue to the GLES renderer and SDL

#include "engine/inspector/field_edit.h"
#include "engine/inspector/frame_stats.h"
