// The work definition and load dialogs on Windows (resources/work_dialogs.rc);
// what they decide beyond their fields is work_dialogs.cpp's.
#include <windows.h>

#include <cstdio>

#include "../../resources/work_dialog_ids.h"
#include "app/command_line.h"
#include "app/dialog_fields_win.h"
#include "app/menus.h"
#include "app/option_dialogs.h"
#include "app/startup.h"           // gMainWindow
#include "app/startup_win.h"       // EnableDialogTheme
#include "app/work_dialogs.h"
#include "defs/controller.h"  // axis letters
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "port/port.h"
#include "view/info_panel.h"
#include "view/shade_gdi.h"
#include "work/work_edits.h"  // gMergePriority
#include "work/work_grid.h"

namespace {

void SetTexts(HWND dialog, const int *ids, const char *const *texts, int count) {
  for (int i = 0; i < count; i++) SetDlgItemTextA(dialog, ids[i], texts[i]);
}

// The control-point choice of both definition dialogs.
void ShowSpecifiedPoint(HWND dialog) {
  char text[256];
  snprintf(text, sizeof text, "( %.3f, %.3f, %.3f )", gSpecifiedPoint[0], gSpecifiedPoint[1], gSpecifiedPoint[2]);
  SetDlgItemTextA(dialog, IDC_CP_TEXT, text);
}

void InitControlPointChoice(HWND dialog) {
  int mode = gNewControlPointMode >= 0 && gNewControlPointMode <= 2 ? gNewControlPointMode : 0;
  CheckRadioButton(dialog, IDC_CP_BOX_TOP, IDC_CP_SPECIFY, IDC_CP_BOX_TOP + mode);
  ShowSpecifiedPoint(dialog);
  SetDlgItemDouble(dialog, IDC_WORK_PITCH, "%5.3f", gWorkPitchSetting);
  if (!gEnglishUi) return;
  const int ids[] = {IDC_CP_BOX_TOP, IDC_CP_CURRENT, IDC_CP_SPECIFY, IDC_CP_EDIT, IDC_PITCH_DETAIL, IDC_LABEL_PITCH,
                     IDC_LABEL_CP};
  const char *const texts[] = {"XY-min,Z-max", "Current Position", "Specify", "Control Point", "Detail", "Pitch :",
                               "Initial Control Point(Saved)"};
  SetTexts(dialog, ids, texts, 7);
}

// 1 when the command was one of the shared control-point and pitch
// controls.
int HandleControlPointChoice(HWND dialog, int id) {
  switch (id) {
    case IDC_CP_BOX_TOP:
    case IDC_CP_CURRENT:
    case IDC_CP_SPECIFY:
      gNewControlPointMode = id - IDC_CP_BOX_TOP;  // at once, also when then cancelled
      return 1;
    case IDC_CP_EDIT: {
      double point[3] = {gSpecifiedPoint[0], gSpecifiedPoint[1], gSpecifiedPoint[2]};
      if (ShowControlPointDialog(dialog, point) == 1) {
        StoreSpecifiedPoint(point);
        ShowSpecifiedPoint(dialog);
      }
      return 1;
    }
    case IDC_PITCH_DETAIL:
      if (RunOptionDialog(dialog, DLG_PITCH) == 1) {
        ApplyPitchToEmptyWork();
        SetDlgItemDouble(dialog, IDC_WORK_PITCH, "%5.3f", gWorkPitchSetting);
        if (gMainWindow) {
          BeginViewDc((HWND)gMainWindow);
          DrawWorkPitchPanel();
          EndViewDc((HWND)gMainWindow);
        }
      }
      return 1;
    default:
      return 0;
  }
}

// One dialog: its set-up at WM_INITDIALOG, its own commands (1 when
// served) and what OK stores. The data is the dialog's argument.
struct WorkDialog {
  int topmost;
  void (*init)(HWND dialog, void *data);
  int (*command)(HWND dialog, int id, void *data);
  void (*store)(HWND dialog, void *data);
};

struct OpenDialog {
  const WorkDialog *kind;
  void *data;
};

// Every dialog here: OK stores and ends with 1, Cancel ends with 0.
INT_PTR CALLBACK WorkDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    const OpenDialog *open = (const OpenDialog *)lParam;
    if (open->kind->topmost) SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    open->kind->init(dialog, open->data);
    if (gEnglishUi) SetDlgItemTextA(dialog, IDCANCEL, "Cancel");
    return TRUE;
  }
  const OpenDialog *open = (const OpenDialog *)GetWindowLongPtrA(dialog, DWLP_USER);
  if (message != WM_COMMAND || !open) return FALSE;
  int id = LOWORD(wParam);
  if (id == IDOK) {
    open->kind->store(dialog, open->data);
    EndDialog(dialog, 1);
    return TRUE;
  }
  if (id == IDCANCEL) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  return open->kind->command && open->kind->command(dialog, id, open->data);
}

const int kCornerFields[] = {IDC_MIN_X, IDC_MIN_Y, IDC_MIN_Z, IDC_MAX_X, IDC_MAX_Y, IDC_MAX_Z};

void InitTwoPoints(HWND dialog, void *) {
  for (int i = 0; i < 6; i++) SetDlgItemDouble(dialog, kCornerFields[i], "%8.3f", i < 3 ? gWorkBoxMin[i] : gWorkBoxMax[i - 3]);
  InitControlPointChoice(dialog);
  if (!gEnglishUi) return;
  SetWindowTextA(dialog, "Define Work by 2-Points");
  const int ids[] = {IDC_LABEL_MIN_X, IDC_LABEL_MIN_Y, IDC_LABEL_MIN_Z, IDC_LABEL_MAX_X, IDC_LABEL_MAX_Y, IDC_LABEL_MAX_Z};
  const char *const texts[] = {"XMIN :", "YMIN :", "ZMIN :", "XMAX :", "YMAX :", "ZMAX :"};
  SetTexts(dialog, ids, texts, 6);
}

void StoreTwoPoints(HWND dialog, void *) {
  for (int i = 0; i < 6; i++) {
    double &corner = i < 3 ? gWorkBoxMin[i] : gWorkBoxMax[i - 3];
    corner = GetDlgItemDoubleKeeping(dialog, kCornerFields[i], "%8.3f", corner);
  }
  gWorkPitchSetting = GetDlgItemDoubleKeeping(dialog, IDC_WORK_PITCH, "%5.3f", gWorkPitchSetting);
}

int ControlPointChoiceCommand(HWND dialog, int id, void *) { return HandleControlPointChoice(dialog, id); }

struct OriginAxisIds {
  int low, size, marginLow, marginHigh;
};
const OriginAxisIds kOriginAxes[3] = {{IDC_X_LOW, IDC_X_SIZE, IDC_X_MARGIN_LOW, IDC_X_MARGIN_HIGH},
                                      {IDC_Y_LOW, IDC_Y_SIZE, IDC_Y_MARGIN_LOW, IDC_Y_MARGIN_HIGH},
                                      {IDC_Z_LOW, IDC_Z_SIZE, IDC_Z_MARGIN_LOW, IDC_Z_MARGIN_HIGH}};

void InitByOrigin(HWND dialog, void *) {
  for (int a = 0; a < 3; a++) {
    const OriginAxisIds &ids = kOriginAxes[a];
    int placement = gOriginPlacement[a] >= -1 && gOriginPlacement[a] <= 1 ? gOriginPlacement[a] : -1;
    CheckRadioButton(dialog, ids.low, ids.low + 2, ids.low + 1 + placement);
    SetDlgItemDouble(dialog, ids.size, "%8.3f", gOriginBoxSize[a]);
    SetDlgItemDouble(dialog, ids.marginLow, "%8.3f", gOriginMargins[2 * a]);
    SetDlgItemDouble(dialog, ids.marginHigh, "%8.3f", gOriginMargins[2 * a + 1]);
  }
  InitControlPointChoice(dialog);
  if (!gEnglishUi) return;
  SetWindowTextA(dialog, "Define Work by Origin Point");
  const int ids[] = {IDC_X_GROUP, IDC_X_LOW, IDC_X_CENTER, IDC_X_HIGH, IDC_LABEL_X_SIZE, IDC_LABEL_X_LOW,
                     IDC_LABEL_X_HIGH, IDC_Y_GROUP, IDC_Y_LOW, IDC_Y_CENTER, IDC_Y_HIGH, IDC_LABEL_Y_SIZE,
                     IDC_LABEL_Y_LOW, IDC_LABEL_Y_HIGH, IDC_Z_GROUP, IDC_Z_LOW, IDC_Z_CENTER, IDC_Z_HIGH,
                     IDC_LABEL_Z_SIZE, IDC_LABEL_Z_LOW, IDC_LABEL_Z_HIGH};
  const char *const texts[] = {"X Position and Width", "Left", "Center", "Right", "Width:", "Left Margin:",
                               "Right Margin:", "Y Position and Width", "Front", "Center", "Back", "Width:",
                               "Front Margin:", "Back Margin:", "Z Position and Height", "Bottom", "Center", "Top",
                               "Height:", "Bottom Margin:", "Top Margin:"};
  SetTexts(dialog, ids, texts, 21);
}

void StoreByOrigin(HWND dialog, void *) {
  for (int a = 0; a < 3; a++) {
    const OriginAxisIds &ids = kOriginAxes[a];
    for (int p = -1; p <= 1; p++)
      if (IsDlgButtonChecked(dialog, ids.low + 1 + p) == BST_CHECKED) gOriginPlacement[a] = p;
    gOriginBoxSize[a] = GetDlgItemDoubleKeeping(dialog, ids.size, "%8.3f", gOriginBoxSize[a]);
    gOriginMargins[2 * a] = GetDlgItemDoubleKeeping(dialog, ids.marginLow, "%8.3f", gOriginMargins[2 * a]);
    gOriginMargins[2 * a + 1] = GetDlgItemDoubleKeeping(dialog, ids.marginHigh, "%8.3f", gOriginMargins[2 * a + 1]);
  }
  gWorkPitchSetting = GetDlgItemDoubleKeeping(dialog, IDC_WORK_PITCH, "%5.3f", gWorkPitchSetting);
}

const int kPointFields[] = {IDC_POINT_X, IDC_POINT_Y, IDC_POINT_Z};

void InitControlPoint(HWND dialog, void *data) {
  const double *point = (const double *)data;
  EnableDialogTheme(dialog);
  const char letters[3] = {gAxisLetterX, gAxisLetterY, gAxisLetterZ};
  const int labels[] = {IDC_LABEL_POINT_X, IDC_LABEL_POINT_Y, IDC_LABEL_POINT_Z};
  for (int a = 0; a < 3; a++) {
    char text[8];
    snprintf(text, sizeof text, "%c :", letters[a] ? letters[a] : "XYZ"[a]);
    SetDlgItemTextA(dialog, labels[a], text);
    SetDlgItemDouble(dialog, kPointFields[a], "%9.3f", point[a]);
  }
  if (gEnglishUi) SetWindowTextA(dialog, "Control Point");
}

void StoreControlPoint(HWND dialog, void *data) {
  double *point = (double *)data;
  for (int a = 0; a < 3; a++) point[a] = GetDlgItemDoubleKeeping(dialog, kPointFields[a], "%9.3f", point[a]);
}

const int kTiltCentres[] = {IDC_TILT_CENTER_X, IDC_TILT_CENTER_Y, IDC_TILT_CENTER_Z};

// The centre field of the axis turned about is of no use.
void EnableTiltCentres(HWND dialog, int axis) {
  for (int a = 0; a < 3; a++) EnableWindow(GetDlgItem(dialog, kTiltCentres[a]), a != axis);
}

void InitRotaryTilt(HWND dialog, void *data) {
  int32_t kind = *(const int32_t *)data;
  if (!TiltAllowsZAxis(kind)) DestroyWindow(GetDlgItem(dialog, IDC_TILT_Z));
  int axis = TiltAxisShown(gLoadTiltAxis, kind);
  CheckRadioButton(dialog, IDC_TILT_X, IDC_TILT_Z, IDC_TILT_X + axis);
  for (int a = 0; a < 3; a++) SetDlgItemDouble(dialog, kTiltCentres[a], "%8.3f", gLoadTiltCentre[a]);
  SetDlgItemDouble(dialog, IDC_TILT_ANGLE, "%8.3f", gLoadTiltAngle);
  EnableTiltCentres(dialog, axis);
  if (!gEnglishUi) return;
  SetWindowTextA(dialog, "Rotary Method");
  const int ids[] = {IDC_TILT_AXIS_GROUP, IDC_TILT_CENTER_GROUP, IDC_TILT_ANGLE_LABEL, IDC_TILT_DEG_LABEL};
  const char *const texts[] = {"Axis(&A)", "Center", "Angle(&D)", "Deg)"};
  SetTexts(dialog, ids, texts, 4);
}

int RotaryTiltCommand(HWND dialog, int id, void *) {
  if (id < IDC_TILT_X || id > IDC_TILT_Z) return 0;
  EnableTiltCentres(dialog, id - IDC_TILT_X);
  return 1;
}

void StoreRotaryTilt(HWND dialog, void *) {
  for (int a = 0; a < 3; a++)
    if (IsDlgButtonChecked(dialog, IDC_TILT_X + a) == BST_CHECKED) gLoadTiltAxis = a;
  for (int a = 0; a < 3; a++) gLoadTiltCentre[a] = GetDlgItemDouble(dialog, kTiltCentres[a]);
  gLoadTiltAngle = GetDlgItemDouble(dialog, IDC_TILT_ANGLE);
}

const int kKeepBoxes[] = {IDC_KEEP_MARK, IDC_KEEP_PEN, IDC_KEEP_DIRECTION};
int32_t *const kKeepFlags[] = {&gTurnOverKeepMark, &gTurnOverKeepPen, &gTurnOverKeepDirection};

void InitReverse(HWND dialog, void *data) {
  int32_t kind = *(const int32_t *)data;
  CheckRadioButton(dialog, IDC_REVERSE_X, IDC_REVERSE_Y, gTurnOverKind == 2 ? IDC_REVERSE_Y : IDC_REVERSE_X);
  for (int i = 0; i < 3; i++) {
    CheckDlgButton(dialog, kKeepBoxes[i], *kKeepFlags[i] ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(dialog, kKeepBoxes[i]), ReverseAllowsKeeping(kind));
  }
  if (!gEnglishUi) return;
  SetWindowTextA(dialog, "Reverse Setting");
  const int ids[] = {IDC_REVERSE_GROUP, IDC_KEEP_MARK, IDC_KEEP_PEN, IDC_KEEP_DIRECTION};
  const char *const texts[] = {"Direction", "Keep penki", "Keep pen color", "Keep cut-direction"};
  SetTexts(dialog, ids, texts, 4);
}

void StoreReverse(HWND dialog, void *) {
  gTurnOverKind = IsDlgButtonChecked(dialog, IDC_REVERSE_Y) == BST_CHECKED ? 2 : 1;
  for (int i = 0; i < 3; i++) *kKeepFlags[i] = IsDlgButtonChecked(dialog, kKeepBoxes[i]) == BST_CHECKED;
}

void InitMerge(HWND dialog, void *) {
  CheckRadioButton(dialog, IDC_MERGE_HIGHER, IDC_MERGE_LOWER, gMergePriority < 0 ? IDC_MERGE_LOWER : IDC_MERGE_HIGHER);
  if (!gEnglishUi) return;
  SetWindowTextA(dialog, "Merge Work");
  SetDlgItemTextA(dialog, IDC_MERGE_HIGHER, "Higher");
  SetDlgItemTextA(dialog, IDC_MERGE_LOWER, "Lower");
}

void StoreMerge(HWND dialog, void *) {
  gMergePriority = IsDlgButtonChecked(dialog, IDC_MERGE_LOWER) == BST_CHECKED ? -1 : 1;
}

const WorkDialog kTwoPoints = {1, InitTwoPoints, ControlPointChoiceCommand, StoreTwoPoints};
const WorkDialog kByOrigin = {1, InitByOrigin, ControlPointChoiceCommand, StoreByOrigin};
const WorkDialog kControlPoint = {1, InitControlPoint, nullptr, StoreControlPoint};
const WorkDialog kRotaryTilt = {1, InitRotaryTilt, RotaryTiltCommand, StoreRotaryTilt};
const WorkDialog kReverse = {1, InitReverse, nullptr, StoreReverse};
const WorkDialog kMerge = {0, InitMerge, nullptr, StoreMerge};

}  // namespace

int RunWorkDialog(WindowHandle owner, int dialogId, void *data) {
  OpenDialog open = {nullptr, data};
  switch (dialogId) {
    case WORK_DIALOG_TWO_POINTS: open.kind = &kTwoPoints; break;
    case WORK_DIALOG_BY_ORIGIN: open.kind = &kByOrigin; break;
    case WORK_DIALOG_CONTROL_POINT: open.kind = &kControlPoint; break;
    case WORK_DIALOG_ROTARY_TILT: open.kind = &kRotaryTilt; break;
    case WORK_DIALOG_REVERSE: open.kind = &kReverse; break;
    case WORK_DIALOG_MERGE: open.kind = &kMerge; break;
    default: return 0;
  }
  return RunResourceDialog((HWND)owner, dialogId, WorkDialogProc, (LPARAM)&open);
}
