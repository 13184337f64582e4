// The modal dialogs that collect the parameters of the work-model edits:
// offset, XYZ value cut, rotation or mirror, move, thinning, the pen to
// strip, the pen or paint to emphasise, the difference paint and the
// removed-volume figure. A dialog only sets the edit's parameters; the
// main window's command runs the edit after OK (edit_commands.h).
//
// The rules a dialog applies to its fields (the XYZ cut's clamping and
// stepping, the thinning estimate, the volume text, the pen check of the
// difference paint) are portable and live here; the dialog procedures are
// in edit_dialogs_win.cpp. Natively no dialog can be shown: RunEditDialog
// then answers Cancel unless a test has put its own answer in place.
#ifndef PAXLOM_APP_EDIT_DIALOGS_H
#define PAXLOM_APP_EDIT_DIALOGS_H

#include <cstddef>
#include <cstdint>

#include "view/view_state.h"  // WindowHandle

enum EditDialogId : int32_t {
  DLG_OFFSET_WORK = 201,
  DLG_XYZ_CUT = 216,
  DLG_CLEAR_PEN_COLOR = 219,
  DLG_REMOVED_VOLUME = 220,
  DLG_ROTATE_MIRROR = 223,
  DLG_MOVE_WORK = 224,
  DLG_DIFFERENCE_PAINT = 271,
  DLG_EMPHASIS_COLOR = 272,
  DLG_THIN_WORK = 274,
};

// Parameters of the edits that no other part owns.
extern int32_t gStripPenCode;  // 1-7 a pen, 8 all pens, 0 none chosen
extern int32_t gEmphasisPen;   // 1-7 a pen, 99 the paint
extern double gEmphasisRadius;
// The XYZ cut's rectangle; the dialog keeps it inside the work and on nodes.
extern double gXyzCutMinX, gXyzCutMinY, gXyzCutMaxX, gXyzCutMaxY;

// Shows the dialog modally over owner: 1 when OK stored its values, 0 for
// Cancel (or when it could not be shown), after which the caller does
// nothing.
int RunEditDialog(WindowHandle owner, int32_t dialogId);
// Tests answer the dialogs themselves: set the parameters, return 1 or 0.
extern int (*gEditDialogAnswer)(WindowHandle owner, int32_t dialogId);
// The window side (edit_dialogs_win.cpp; natively 0).
int ShowEditDialog(WindowHandle owner, int32_t dialogId);

// ---- XYZ cut limits ----
enum XyzCutLimit : int32_t { XYZ_LIMIT_XMAX = 0, XYZ_LIMIT_YMAX = 1, XYZ_LIMIT_XMIN = 2, XYZ_LIMIT_YMIN = 3 };
struct XyzCutLimits {
  double value[4];  // by XyzCutLimit
  int32_t on[4];
};
// The work's extents, every limit switched off.
void InitXyzCutLimits(XyzCutLimits *limits);
// Switching a limit off puts it back at the work's extent.
void SwitchXyzCutLimit(XyzCutLimits *limits, int32_t which, int32_t on);
// Every limit that is on, in the order XMAX, YMAX, XMIN, YMIN: kept inside
// the work, a pitch away from its opposite limit and on a node. Returns the
// bits (1 << limit) of the values that changed.
int ClampXyzCutLimits(XyzCutLimits *limits);
// One scroll-bar step of a limit that is on (up: SB_LINEUP).
enum : int32_t { XYZ_STEP_CANNOT_ENLARGE = -1, XYZ_STEP_NONE = 0, XYZ_STEP_DONE = 1 };
int StepXyzCutLimit(XyzCutLimits *limits, int32_t which, int32_t up);

// ---- Thinning ----
// The node counts and file sizes the grid would have thinned by count
// (below 2 counts as 1), with the stored end conditions.
struct ThinEstimate {
  int32_t countX, countY;
  int64_t dmfBytes, dmeBytes;
};
ThinEstimate EstimateThinning(int32_t count);

// ---- Texts ----
// gVolumeDifference in the settings' unit, in the user's language (at most
// 25 characters).
void FormatVolumeDifference(char *text, size_t capacity);
// The difference paint's pen number in pen mode: 1 to 7.
int IsDifferencePenValid(int32_t penColor, int32_t pen);

void ResetEditDialogState();

#endif
