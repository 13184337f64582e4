// The main-window commands that define a plain block (by two corner points,
// or placed about the work-coordinate origin) and the two that read a
// second model onto the work grid: the basic model the work is compared
// with, and a model merged into the work. Also the control point that a
// definition or a load leaves behind. The dialogs are the shell's
// (app/work_dialogs.h, app/file_dialogs.h); grid, files and edits are
// subsystem 2's; the load itself is work_commands'. Called through the
// command table; the merge also by the batch job.
#ifndef PAXLOM_MAINWND_WORK_DEFINE_H
#define PAXLOM_MAINWND_WORK_DEFINE_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// The control point the last definition or load set (the I key exchanges
// it with the control point).
extern double gStartControlPoint[3];

// What the definitions and loads need of the window; the Windows side fills
// them (work_define_win.cpp), natively they stay empty. Each may be null.
struct WorkDefineHooks {
  void (*clearView)();           // the view filled with the background brush
  void (*drawWorkBoxRaised)();   // the panel's "Work" box drawn raised again
  void (*rerenderView)();        // a new picture of the view, the panel left as it is
  void (*drawStlWireframe)(int32_t kind, const char *path);  // over the view, on the window
};
extern WorkDefineHooks gWorkDefineHooks;

// The control point by a mode of "NEW CONTROL POINT(D)": 0 the block's
// origin corner on its top, 1 the current point with its Z raised to the
// top when below, 2 the given point. The points are places on the work; the
// control point holds them less the work offset in force, as the run reads it.
void PlaceControlPoint(int32_t mode, const double point[3]);

// ResetWorkOffset with the control point kept where it is on the work: the
// new offset moves the frame, not the tool.
void ResetWorkOffsetKeepingControlPoint();

// The view after a new work model: rotation, fit and a new picture.
void ShowNewWork();

// 1 when a dialog may be shown: never in batch mode, where nobody could
// answer it (the command then fails with the reason in the report).
int MayShowDialog();

// IDM_WORK_DEFINE_TWO_POINTS, IDM_WORK_DEFINE_BY_ORIGIN: dialog, block,
// control point, view. Always 0.
int HandleWorkDefineTwoPoints(WindowHandle window, int id, intptr_t lParam);
int HandleWorkDefineByOrigin(WindowHandle window, int id, intptr_t lParam);
// IDM_WORK_BASIC_MODEL: the file from the dialog, or a dropped one. 0.
int HandleWorkBasicModel(WindowHandle window, int id, intptr_t lParam);
// IDM_WORK_MERGE: lParam not 0 is the batch road with that priority (+1
// higher wins, -1 lower wins) and gMergeModelPath. 0.
int HandleWorkMerge(WindowHandle window, int id, intptr_t lParam);

void ResetWorkDefineState();

#endif
