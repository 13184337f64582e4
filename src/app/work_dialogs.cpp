// The work dialogs' entry points and what they decide; see work_dialogs.h.
#include "app/work_dialogs.h"

#include <cstdio>

#include "defs/current_tool.h"
#include "defs/define_settings.h"  // gSpecifiedPoint
#include "defs/settings_writer.h"  // WriteSettingNow
#include "defs/tool_table.h"       // gCurrentToolNo
#include "port/port.h"
#include "work/work_grid.h"

namespace {
WorkDialogResponder gResponder = nullptr;

int Show(WindowHandle owner, int dialogId, void *data) {
  if (gResponder) return gResponder(dialogId);
  return RunWorkDialog(owner, dialogId, data);
}
}  // namespace

int ShowDefineWorkByTwoPointsDialog(WindowHandle owner) { return Show(owner, WORK_DIALOG_TWO_POINTS, nullptr); }
int ShowDefineWorkByOriginDialog(WindowHandle owner) { return Show(owner, WORK_DIALOG_BY_ORIGIN, nullptr); }
int ShowControlPointDialog(WindowHandle owner, double point[3]) { return Show(owner, WORK_DIALOG_CONTROL_POINT, point); }
int ShowRotaryTiltDialog(WindowHandle owner, int32_t loadKind) {
  return Show(owner, WORK_DIALOG_ROTARY_TILT, &loadKind);
}
int ShowReverseSettingDialog(WindowHandle owner, int32_t loadKind) {
  return Show(owner, WORK_DIALOG_REVERSE, &loadKind);
}
int ShowMergeWorkDialog(WindowHandle owner) { return Show(owner, WORK_DIALOG_MERGE, nullptr); }

void FormatSpecifiedPoint(const double point[3], char *out, size_t capacity) {
  snprintf(out, capacity, "(%.3f,%.3f,%.3f)", point[0], point[1], point[2]);
}

void StoreSpecifiedPoint(const double point[3]) {
  for (int a = 0; a < 3; a++) gSpecifiedPoint[a] = point[a];
  char text[256];  // as much as the settings reader takes back
  FormatSpecifiedPoint(point, text, sizeof text);
  WriteSettingNow("Define", "SPECIFIED POINT", text);
}

int ApplyPitchToEmptyWork() {
  if (gWorkState != WORK_STATE_EMPTY) return 0;
  gWorkPitch = gWorkPitchSetting;
  gCellArea = gWorkPitch * gWorkPitch;
  SelectTool(gCurrentToolNo, 0, gWorkPitch);
  return 1;
}

int TiltAllowsZAxis(int32_t loadKind) { return !(loadKind == 1 || loadKind > 5); }

int TiltAxisShown(int32_t axis, int32_t loadKind) {
  if (axis < 0 || axis > 2) return 0;
  return axis == 2 && !TiltAllowsZAxis(loadKind) ? 0 : axis;
}

int ReverseAllowsKeeping(int32_t loadKind) { return loadKind != 2; }

void SetWorkDialogResponder(WorkDialogResponder responder) { gResponder = responder; }
