// The main-window commands that give the system a work model and put it out
// again: the load (plain, tilted, reversed; a file or the command line's
// block), the block set-up they share, and the save as DMF, compressed DMF,
// STL or VRML. The menu, dropped files and the batch job use the same
// handlers. File formats and the grid are subsystem 2's; this file owns the
// order of steps and the messages. Called through the command table.
#ifndef PAXLOM_MAINWND_WORK_COMMANDS_H
#define PAXLOM_MAINWND_WORK_COMMANDS_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// Kind of the file being loaded.
enum LoadKind : int32_t {
  LOAD_KIND_DMF = 1,
  LOAD_KIND_STL = 2,  // 2, 3, 4: text, binary Intel order, binary Motorola order
  LOAD_KIND_PLUGIN = 6,  // 6, 7, 8: the load plug-in of slot 0, 1, 2
  LOAD_KIND_DME = 101,
};

extern int32_t gLoadKind;
// The load plug-in's start point: 0 the block's origin corner on its top,
// 1 the current point raised to the top, 2 gPluginStartPoint.
extern int32_t gPluginStartPointMode;
extern double gPluginStartPoint[3];
extern char gImagePath[260];    // the loaded file's name, default of the image command
extern int32_t gSaveKind;       // output format of the last save, 1 DMF ... 9
// The last save's writer: 1 written, 0 write error, -9 out of system
// resources (DMF_NO_RESOURCES), -99 no Compression API (DMFZ_SAVE_NO_API).
extern int32_t gSaveResult;

// 1 when a work from lo to hi lies within reach of any machine
// (IsWorkCoordinateSound); else 0, told by message (or the job's log).
int AcceptWorkReach(const double lo[3], const double hi[3]);

// Block set-up from gWorkBoxMin / gWorkBoxMax: pitch, node counts, grid and
// uniform heights; the block starts at the box minimum, its far sides snap
// to the grid.
// 1 done; 0 when the grid cannot be allocated
// ("Memory over! Try again!").
int DefineBoxWork();

// The kind a file is loaded as, by its name: ".DMF" or ".DMFZ", then the
// load plug-ins' suffixes, then ".DME"; anything else is taken for an STL.
int32_t LoadKindOfPath(const char *path);

// The control point by a mode of "NEW CONTROL POINT(D)": 0 the block's
// origin corner on its top, 1 the current point with its Z raised to the
// top when below, 2 the given point. The points are places on the work; the
// control point holds them less the work offset in force, as the run reads it.
void PlaceControlPoint(int32_t mode, const double point[3]);
// ResetWorkOffset with the control point kept where it is on the work: the
// new offset moves the frame, not the tool.
void ResetWorkOffsetKeepingControlPoint();

// 1 when a dialog or question may be shown: never in batch mode, where
// nobody could answer it (the command then fails with the reason reported).
int MayAskUser();
// 1 (reported) while a run is in progress or paused: it keeps the work it
// cuts, so commands that replace or regrid the work wait for its end.
int RefuseWorkChangeDuringRun();

// IDM_WORK_LOAD, IDM_WORK_LOAD_REVERSE, IDM_WORK_LOAD_TILT. 0, or 1 when
// the given file is missing or its program-folder copy was refused.
int HandleWorkLoad(WindowHandle window, int id, intptr_t lParam);
// IDM_WORK_SAVE: lParam > 0 is the batch road with that format and
// gWorkOutputPath. Leaves the writer's result in gSaveResult. Always 0.
int HandleWorkSave(WindowHandle window, int id, intptr_t lParam);

// After an edit that may change the node counts or the pitch: the last
// indices, cell count, coordinate table, pitch settings, cell area, tool and
// display step follow gGridCountX, gGridCountY and gWorkPitch. With
// recomputeState the top becomes the highest node and the state 1 (2 when
// shared) unless a node lies below the top or carries an attribute.
void UpdateGridBookkeeping(int recomputeState);

// Gives the model loaders and the STL import (subsystem 2) the progress
// display, the message pump and the messages of the main window, which go
// to the run log in batch mode. The handlers that call them install it.
void InstallWorkShellHooks();

void ResetWorkCommandState();

#endif
