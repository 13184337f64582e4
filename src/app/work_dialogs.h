// The modal dialogs that collect what a work definition or a special load
// needs before the main window builds the model: the two-point block (148),
// the block about the work-coordinate origin (275), the control point (155),
// the tilt (235) and the reversal (159) of a loaded model and the merge
// priority (273). Each edits copies of the globals it names and stores them
// only on OK; the caller does nothing after a cancel.
//
// The dialogs themselves are work_dialogs_win.cpp. A test may answer them
// in either build (SetWorkDialogResponder); without an answerer the native
// build cancels them. What the dialogs decide beyond storing fields is
// here, so that it is tested in both builds.
#ifndef PAXLOM_APP_WORK_DIALOGS_H
#define PAXLOM_APP_WORK_DIALOGS_H

#include <cstddef>
#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// Resource ids of the dialogs.
enum WorkDialogId : int {
  WORK_DIALOG_TWO_POINTS = 148,
  WORK_DIALOG_CONTROL_POINT = 155,
  WORK_DIALOG_REVERSE = 159,
  WORK_DIALOG_ROTARY_TILT = 235,
  WORK_DIALOG_MERGE = 273,
  WORK_DIALOG_BY_ORIGIN = 275,
};

// 1 OK (the values stored), 0 cancelled.
// gWorkBoxMin, gWorkBoxMax, gWorkPitchSetting; the control-point mode and
// specified point as the dialog goes.
int ShowDefineWorkByTwoPointsDialog(WindowHandle owner);
// gOriginPlacement, gOriginBoxSize, gOriginMargins, gWorkPitchSetting; the
// control point as above.
int ShowDefineWorkByOriginDialog(WindowHandle owner);
// point: X, Y, Z in and out.
int ShowControlPointDialog(WindowHandle owner, double point[3]);
// gLoadTiltAxis, gLoadTiltCentre, gLoadTiltAngle, for a file of loadKind.
int ShowRotaryTiltDialog(WindowHandle owner, int32_t loadKind);
// gTurnOverKind and the three keep flags, for a file of loadKind.
int ShowReverseSettingDialog(WindowHandle owner, int32_t loadKind);
// gMergePriority.
int ShowMergeWorkDialog(WindowHandle owner);

// ---- what the dialogs decide (work_dialogs.cpp) ----

// A chosen specified point is kept in gSpecifiedPoint and written at once
// to the settings file as [Define] "SPECIFIED POINT", also when the
// definition is then cancelled. The text shown beside the radio button is
// formatted by FormatSpecifiedPoint ("(%.3f,%.3f,%.3f)").
void StoreSpecifiedPoint(const double point[3]);
void FormatSpecifiedPoint(const double point[3], char *out, size_t capacity);

// A DMF (load kind 1) or a load plug-in's model (6 to 8) is tilted about X
// or Y only: the Z button goes and a stored Z axis opens as X.
int TiltAllowsZAxis(int32_t loadKind);
int TiltAxisShown(int32_t axis, int32_t loadKind);
// An STL (load kind 2) has no paint, pen or direction to keep.
int ReverseAllowsKeeping(int32_t loadKind);

// After the pitch dialog: while no work model exists, the configured pitch
// becomes the grid pitch (with its cell area) and the current tool is
// selected again for it. 1 when applied, 0 when a work model keeps its own.
int ApplyPitchToEmptyWork();

// Tests: the function that answers every dialog in place of the user. It
// may change what the dialog would store and returns 1 for OK, 0 for
// Cancel. Null (the default): the dialogs are shown (Windows) or cancelled
// (natively).
typedef int (*WorkDialogResponder)(int dialogId);
void SetWorkDialogResponder(WorkDialogResponder responder);

// The dialog itself (work_dialogs_win.cpp; work_dialogs_posix.cpp cancels).
// data: the point of the control-point dialog, the load kind of the tilt
// and reverse dialogs (int32_t *), else null.
int RunWorkDialog(WindowHandle owner, int dialogId, void *data);

#endif
