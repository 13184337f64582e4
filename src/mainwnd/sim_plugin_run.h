// The plug-in runs (IDM_SIM_PLUGIN_1 to _3, -X4s/-X6s): a pxsim plug-in
// removes the material instead of the cutting engine. The run hands it the
// work grid (GETWORK, which may replace the grid within the work's buffers)
// and the current tool, reads the NC program move by move as the cutting
// run does (start code, tool changes, G92, G68, length offsets, the path),
// and hands each move, whole or in steps, to CUTWORK. No keys are polled and
// the run never pauses; the plug-in's status ends it (0 silently, below 0
// with the alarm of that code). Called through the command table.
#ifndef PAXLOM_MAINWND_SIM_PLUGIN_RUN_H
#define PAXLOM_MAINWND_SIM_PLUGIN_RUN_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

extern int32_t gActiveSimSlot;  // the slot of the plug-in run, -1 none
// What the plug-in takes whole (PATHTYPE; 1 each without the entry): arcs,
// also outside the XY plane, also helical ones.
extern int32_t gSimPathTypeArc, gSimPathTypeAnyPlane, gSimPathTypeHelix;

// The run of sim plug-in slot id - IDM_SIM_PLUGIN_1. Nothing without a work
// model or without the slot's library. Always 0.
int HandleSimPluginRun(WindowHandle window, int id, intptr_t lParam);

void ResetSimPluginRunState();

#endif
