// The Work menu's edit commands: offset, XYZ value cut, rotate or mirror,
// move, thin out, paint all, strip paint, strip one pen colour, emphasis,
// difference paint and the removed-volume figure. Each takes its values
// from its dialog (app/edit_dialogs.h) or, in a batch job, from lParam or a
// batch variable, saves the snapshot where the edit can be undone, calls
// the edit of the work model and redraws the view with the cutting sounds.
// Called through the command table; every handler returns 0 and reports
// whether it did its work (app/command_report.h).
#ifndef PAXLOM_MAINWND_EDIT_COMMANDS_H
#define PAXLOM_MAINWND_EDIT_COMMANDS_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// IDM_WORK_OFFSET: lParam > 0 is the batch offset kind (1-3, 11, 12, 21-23).
int HandleWorkOffset(WindowHandle window, int id, intptr_t lParam);
// IDM_WORK_XYZ_CUT
int HandleWorkXyzCut(WindowHandle window, int id, intptr_t lParam);
// IDM_WORK_ROTATE_MIRROR: lParam > 0 is the batch kind (1-5).
int HandleWorkRotateMirror(WindowHandle window, int id, intptr_t lParam);
// IDM_WORK_MOVE: lParam > 0 is the batch kind (1 by the amount, 2 to the
// minimum), the amounts already set.
int HandleWorkMove(WindowHandle window, int id, intptr_t lParam);
// IDM_WORK_THIN
int HandleWorkThin(WindowHandle window, int id, intptr_t lParam);
// IDM_WORK_PAINT_ALL, IDM_WORK_STRIP_PAINT
int HandleWorkPaintAll(WindowHandle window, int id, intptr_t lParam);
int HandleWorkStripPaint(WindowHandle window, int id, intptr_t lParam);
// IDM_WORK_STRIP_PEN: lParam > 0 is the batch pen (1-7, 8 all).
int HandleWorkStripPen(WindowHandle window, int id, intptr_t lParam);
// IDM_WORK_EMPHASIS: lParam > 0 is the batch pen (1-7, 99 the paint).
int HandleWorkEmphasis(WindowHandle window, int id, intptr_t lParam);
// IDM_WORK_DIFFERENCE_PAINT: without dialog while gBatchDiffPaint is set.
int HandleWorkDifferencePaint(WindowHandle window, int id, intptr_t lParam);
// IDM_REMOVED_VOLUME
int HandleRemovedVolume(WindowHandle window, int id, intptr_t lParam);

// Sets gOffsetDirection, gOffsetPaintOnly and gOffsetObscureBoundary from a
// batch offset kind; 0 (nothing changed) for a kind the table lacks.
int ApplyOffsetKind(int32_t kind);

// What the edits need of the window beyond the command hooks; every entry
// may be null (nothing happens). The Windows side fills them.
struct EditCommandHooks {
  void *(*getViewDc)();  // the view's device context (an HDC), or null
  void (*releaseViewDc)(void *dc);
  // The view area repainted from a new picture (gViewRect), the panel kept.
  void (*repaintView)();
};
extern EditCommandHooks gEditCommandHooks;
void InstallEditCommandHooks();  // edit_commands_win.cpp

#endif
