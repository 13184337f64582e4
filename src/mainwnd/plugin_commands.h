// The main-window commands of the mod plug-ins (IDM_MOD_PLUGIN_1 to _3: the
// plug-in edits the work grid in place), and the check that every command
// handing the grid to a plug-in makes of what comes back: a plug-in may
// change the node counts and the pitch, but only within the buffers that
// hold the work. Called through the command table.
#ifndef PAXLOM_MAINWND_PLUGIN_COMMANDS_H
#define PAXLOM_MAINWND_PLUGIN_COMMANDS_H

#include <cstddef>
#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// Out-value of the plug-ins' PARAMETER, START and CUTWORK entries.
extern int32_t gPluginStatus;

// The work's three layers as they were before a plug-in was given them.
struct PluginGridCopy {
  size_t cells = 0;
  float *heights = nullptr;
  uint8_t *attributes = nullptr;
  int32_t *lines = nullptr;
  bool Take();  // false when memory ran short, which it shows and reports
  void PutBack() const;
  ~PluginGridCopy();
};

// Memory for the work's copy or a plug-in's buffers ran short: shown and
// reported with the work's node counts.
void ReportPluginMemoryOver();

// 1 when a grid of nx x ny nodes at that pitch fits the allocated work
// layers (at least 2 and at most GRID_SIDE_MAX nodes per axis, no more nodes
// than they hold, a finite pitch above 0); else 0.
int PluginGridFits(int32_t nx, int32_t ny, double pitch);
// Takes the grid a plug-in handed back: when it fits, the counts, pitch,
// origin and far sides follow it (the row buffers grow when its rows do)
// and 1 is returned; otherwise nothing changes, the refusal is shown and
// reported, and 0 is returned. A grid whose heights are not sound (below)
// is refused the same way.
int AdoptPluginGrid(int32_t nx, int32_t ny, double pitch, double originX, double originY);
// 1 when the first `cells` heights a plug-in wrote are numbers within the
// reach a DMF file can hold; otherwise the grid is refused as a broken file
// would be ("Data Destroyed!", shown and reported) and 0 is returned.
int AcceptPluginHeights(int32_t cells);

// IDM_MOD_PLUGIN_1 to _3: runs the mod plug-in of slot id - IDM_MOD_PLUGIN_1
// on the work. Nothing without a work model or without the slot's library.
// A grid the plug-in hands back that does not fit is refused with a message
// and the work is put back as it was. Always 0.
int HandleModPlugin(WindowHandle window, int id, intptr_t lParam);

void ResetPluginCommandState();

#endif
