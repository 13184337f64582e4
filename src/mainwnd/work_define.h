// The main-window commands that define a plain block (by two corner points,
// or placed about the work-coordinate origin) and the two that read a
// second model onto the work grid: the basic model the work is compared
// with, and a model merged into the work. The dialogs are the shell's
// (app/work_dialogs.h, app/file_dialogs.h); grid, files and edits are
// subsystem 2's; the load itself and the block set-up are work_commands'.
// Called through the command table; the merge also by the batch job.
#ifndef PAXLOM_MAINWND_WORK_DEFINE_H
#define PAXLOM_MAINWND_WORK_DEFINE_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// What the definitions and loads need of the window; the Windows side fills
// them (work_define_win.cpp), natively they stay empty. Each may be null.
struct WorkDefineHooks {
  void (*clearView)();          // the view filled with the background brush
  void (*drawWorkBoxRaised)();  // the panel's "Work" box drawn raised again
  void (*rerenderView)();       // a new picture of the view, the panel left as it is
  void (*drawStlWireframe)(int32_t kind, const char *path);  // over the view
};
extern WorkDefineHooks gWorkDefineHooks;

// IDM_WORK_DEFINE_TWO_POINTS, IDM_WORK_DEFINE_BY_ORIGIN: dialog, block,
// control point, view. Always 0.
int HandleWorkDefineTwoPoints(WindowHandle window, int id, intptr_t lParam);
int HandleWorkDefineByOrigin(WindowHandle window, int id, intptr_t lParam);
// IDM_WORK_BASIC_MODEL: the file from the dialog, or a dropped one. 0.
int HandleWorkBasicModel(WindowHandle window, int id, intptr_t lParam);
// IDM_WORK_MERGE: lParam not 0 is the batch road with that priority (+1
// higher wins, -1 lower wins) and gMergeModelPath. 0.
int HandleWorkMerge(WindowHandle window, int id, intptr_t lParam);

// The block of the origin dialog's placement, sizes and margins about the
// work-coordinate origin in force: its minimum corner and its maximum
// (before the far sides snap to the grid).
void ComputeOriginBlock(double boxMin[3], double boxMax[3]);

#endif
