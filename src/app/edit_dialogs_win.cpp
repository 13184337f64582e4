// The window side of the work edit dialogs (resources/edit_dialogs.rc): each
// procedure copies the edit's parameters into its fields and stores them
// only when OK ends it; the field rules are edit_dialogs.cpp's.
#include <windows.h>

#include <cstdio>

#include "../../resources/edit_dialog_ids.h"
#include "app/dialog_fields_win.h"
#include "app/edit_dialogs.h"
#include "app/menus.h"
#include "defs/colors.h"
#include "defs/define_settings.h"
#include "defs/settings.h"  // gKeepReferenceLayer
#include "port/port.h"
#include "work/offset.h"
#include "work/snapshot.h"
#include "work/work_edits.h"
#include "work/work_grid.h"

namespace {

struct Label {
  int id;  // 0: the caption
  const char *text;
};

// The English texts replace the resource's when the message file is there.
template <size_t N>
void ApplyEnglish(HWND dialog, const Label (&labels)[N]) {
  if (!gEnglishUi) return;
  for (const Label &l : labels) {
    if (l.id == 0)
      SetWindowTextA(dialog, l.text);
    else
      SetDlgItemTextA(dialog, l.id, l.text);
  }
}

void MakeTopmost(HWND dialog) { SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

void Enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }
void Check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }
bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// ---- Offset ----
int32_t sOffsetDirection;

void RefreshOffsetBoundary(HWND dialog) {
  Enable(dialog, IDC_OFS_OBSCURE, gOffsetPaintOnly && sOffsetDirection != OFFSET_Z);
}

INT_PTR CALLBACK OffsetWorkDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  static const Label kEnglish[] = {{0, "Offset"},
                                   {IDC_OFS_DIRECTION_BOX, "Offset Direction"},
                                   {IDC_OFS_NORMAL, "Normal(&N)"},
                                   {IDC_OFS_Z, "Z-Axis(&Z)"},
                                   {IDC_OFS_HORIZONTAL, "Horizon(&H)"},
                                   {IDC_OFS_AMOUNT_LABEL, "Offset Value:"},
                                   {IDC_OFS_PAINT_ONLY, "Only Paint Part"},
                                   {IDC_OFS_OBSCURE, "Obscure on Boundary"},
                                   {IDOK, "GO(&G)"},
                                   {IDCANCEL, "Cancel"}};
  switch (message) {
    case WM_INITDIALOG: {
      ApplyEnglish(dialog, kEnglish);
      MakeTopmost(dialog);
      // The normal offset needs the reference layer.
      sOffsetDirection = gKeepReferenceLayer ? gOffsetDirection : OFFSET_Z;
      Enable(dialog, IDC_OFS_NORMAL, gKeepReferenceLayer != 0);
      const int button = sOffsetDirection == OFFSET_NORMAL ? IDC_OFS_NORMAL
                         : sOffsetDirection == OFFSET_HORIZONTAL ? IDC_OFS_HORIZONTAL
                                                                 : IDC_OFS_Z;
      CheckRadioButton(dialog, IDC_OFS_NORMAL, IDC_OFS_HORIZONTAL, button);
      SetDlgItemDouble(dialog, IDC_OFS_AMOUNT, "%8.3f", gOffsetAmount);
      Check(dialog, IDC_OFS_PAINT_ONLY, gOffsetPaintOnly != 0);
      Check(dialog, IDC_OFS_OBSCURE, gOffsetObscureBoundary != 0);
      RefreshOffsetBoundary(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_OFS_NORMAL: sOffsetDirection = OFFSET_NORMAL; break;
        case IDC_OFS_Z: sOffsetDirection = OFFSET_Z; break;
        case IDC_OFS_HORIZONTAL: sOffsetDirection = OFFSET_HORIZONTAL; break;
        // The two boxes change the flags at once, also for a cancel.
        case IDC_OFS_PAINT_ONLY:
          gOffsetPaintOnly = Checked(dialog, IDC_OFS_PAINT_ONLY);
          if (!gOffsetPaintOnly) {
            gOffsetObscureBoundary = 0;
            Check(dialog, IDC_OFS_OBSCURE, false);
          }
          break;
        case IDC_OFS_OBSCURE: gOffsetObscureBoundary = Checked(dialog, IDC_OFS_OBSCURE); break;
        case IDOK:
          gOffsetDirection = sOffsetDirection;
          gOffsetAmount = (float)GetDlgItemDoubleKeeping(dialog, IDC_OFS_AMOUNT, "%8.3f", gOffsetAmount);
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
      RefreshOffsetBoundary(dialog);
      return TRUE;
    default: return FALSE;
  }
}

// ---- XYZ value cut ----
XyzCutLimits sLimits;
// By XyzCutLimit: the value field, its scroll bar and its switch.
const int kLimitField[4] = {IDC_XYZ_XMAX, IDC_XYZ_YMAX, IDC_XYZ_XMIN, IDC_XYZ_YMIN};
const int kLimitScroll[4] = {IDC_XYZ_XMAX_SCROLL, IDC_XYZ_YMAX_SCROLL, IDC_XYZ_XMIN_SCROLL, IDC_XYZ_YMIN_SCROLL};
const int kLimitSwitch[4] = {IDC_XYZ_XMAX_ON, IDC_XYZ_YMAX_ON, IDC_XYZ_XMIN_ON, IDC_XYZ_YMIN_ON};

void ShowCannotEnlargeMessage() {
  ShowMessageBox("PAXLOM2000", gEnglishUi ? "It cannot enlarge." : "大きくすることは出来ません", MSGBOX_OK | MSGBOX_TOPMOST);
}

void ShowLimit(HWND dialog, int which) { SetDlgItemDouble(dialog, kLimitField[which], "%9.3f", sLimits.value[which]); }

void ReadAndClampLimits(HWND dialog) {
  for (int i = 0; i < 4; i++)
    if (sLimits.on[i]) sLimits.value[i] = GetDlgItemDouble(dialog, kLimitField[i]);
  const int changed = ClampXyzCutLimits(&sLimits);
  for (int i = 0; i < 4; i++)
    if (changed & (1 << i)) ShowLimit(dialog, i);
}

INT_PTR CALLBACK XyzCutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  static const Label kEnglish[] = {{0, "XYZ-Cut"},
                                   {IDC_XYZ_TOP_LABEL, "Z-Cut VALUE"},
                                   {IDC_XYZ_BOTTOM_LABEL, "Z-Min VALUE"},
                                   {IDC_XYZ_LOWER_TO_MIN, "Cut-Part to Bottom"},
                                   {IDC_XYZ_FOLLOW_BOTTOM, "Bottom-Part to Minimum"},
                                   {IDCANCEL, "Cancel"}};
  switch (message) {
    case WM_INITDIALOG:
      ApplyEnglish(dialog, kEnglish);
      MakeTopmost(dialog);
      gXyzCutTopZ = (float)gWorkTopZ;
      gXyzCutBottomZ = (float)gWorkBaseZ;
      SetDlgItemDouble(dialog, IDC_XYZ_TOP, "%12.5f", gXyzCutTopZ);
      SetDlgItemDouble(dialog, IDC_XYZ_BOTTOM, "%12.5f", gXyzCutBottomZ);
      gXyzCutLowerToMin = gXyzCutFollowBottom = 0;
      InitXyzCutLimits(&sLimits);
      for (int i = 0; i < 4; i++) {
        ShowLimit(dialog, i);
        Enable(dialog, kLimitField[i], false);
        Enable(dialog, kLimitScroll[i], false);
      }
      return TRUE;
    case WM_MOUSEMOVE:
      ReadAndClampLimits(dialog);
      return FALSE;
    case WM_VSCROLL: {
      const int control = GetDlgCtrlID((HWND)lParam);
      const int code = LOWORD(wParam);
      if (code != SB_LINEUP && code != SB_LINEDOWN) return TRUE;
      for (int i = 0; i < 4; i++) {
        if (kLimitScroll[i] != control) continue;
        const int step = StepXyzCutLimit(&sLimits, i, code == SB_LINEUP);
        if (step == XYZ_STEP_CANNOT_ENLARGE) ShowCannotEnlargeMessage();
        if (step == XYZ_STEP_DONE) ShowLimit(dialog, i);
      }
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      for (int i = 0; i < 4; i++) {
        if (kLimitSwitch[i] != id) continue;
        const bool on = Checked(dialog, id);
        SwitchXyzCutLimit(&sLimits, i, on);
        if (!on) ShowLimit(dialog, i);
        Enable(dialog, kLimitField[i], on);
        Enable(dialog, kLimitScroll[i], on);
        return TRUE;
      }
      switch (id) {
        case IDC_XYZ_TOP: gXyzCutTopZ = (float)GetDlgItemDouble(dialog, IDC_XYZ_TOP); return TRUE;
        case IDC_XYZ_BOTTOM: gXyzCutBottomZ = (float)GetDlgItemDouble(dialog, IDC_XYZ_BOTTOM); return TRUE;
        case IDC_XYZ_LOWER_TO_MIN: gXyzCutLowerToMin = Checked(dialog, id); return TRUE;
        case IDC_XYZ_FOLLOW_BOTTOM: gXyzCutFollowBottom = Checked(dialog, id); return TRUE;
        case IDOK:
          ReadAndClampLimits(dialog);
          gXyzCutMaxX = sLimits.value[XYZ_LIMIT_XMAX];
          gXyzCutMaxY = sLimits.value[XYZ_LIMIT_YMAX];
          gXyzCutMinX = sLimits.value[XYZ_LIMIT_XMIN];
          gXyzCutMinY = sLimits.value[XYZ_LIMIT_YMIN];
          gXyzCutTopZ = (float)GetDlgItemDouble(dialog, IDC_XYZ_TOP);
          gXyzCutBottomZ = (float)GetDlgItemDouble(dialog, IDC_XYZ_BOTTOM);
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
    }
    default: return FALSE;
  }
}

// ---- Pens: the strip and the emphasis ----
const int kPenButton[8] = {0, IDC_PEN1, IDC_PEN2, IDC_PEN3, IDC_PEN4, IDC_PEN5, IDC_PEN6, IDC_PEN7};
const int kPenSwatch[8] = {0, IDC_SWATCH1, IDC_SWATCH2, IDC_SWATCH3, IDC_SWATCH4, IDC_SWATCH5, IDC_SWATCH6, IDC_SWATCH7};
const Label kPenEnglish[] = {{IDC_PEN1, "Pen1(&1)"}, {IDC_PEN2, "Pen2(&2)"}, {IDC_PEN3, "Pen3(&3)"},
                             {IDC_PEN4, "Pen4(&4)"}, {IDC_PEN5, "Pen5(&5)"}, {IDC_PEN6, "Pen6(&6)"},
                             {IDC_PEN7, "Pen7(&7)"}, {IDCANCEL, "Cancel"}};
HBRUSH sSwatchBrushes[9];  // pens 1-7, 8 the paint

// The pen (1-7) of a button or swatch id; 0 for another control.
int PenOfControl(int id) {
  for (int pen = 1; pen <= 7; pen++)
    if (kPenButton[pen] == id || kPenSwatch[pen] == id) return pen;
  return 0;
}

void CreateSwatchBrushes() {
  for (int pen = 1; pen <= 7; pen++) sSwatchBrushes[pen] = CreateSolidBrush((COLORREF)gPenColors[pen]);
  sSwatchBrushes[8] = CreateSolidBrush((COLORREF)gPenkiColor);
}

void DeleteSwatchBrushes() {
  for (HBRUSH &b : sSwatchBrushes) {
    if (b) DeleteObject(b);
    b = nullptr;
  }
}

INT_PTR SwatchColour(HWND control) {
  const int id = GetDlgCtrlID(control);
  const int pen = id == IDC_PENKI_SWATCH ? 8 : PenOfControl(id);
  if (pen == 0 || (pen <= 7 && kPenSwatch[pen] != id)) return 0;
  return (INT_PTR)sSwatchBrushes[pen];
}

INT_PTR CALLBACK ClearPenColorDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      if (gEnglishUi) {
        SetWindowTextA(dialog, "Clear Penki");
        SetDlgItemTextA(dialog, IDC_PEN_ALL, "Clear All(&A)");
        ApplyEnglish(dialog, kPenEnglish);
      }
      MakeTopmost(dialog);
      gStripPenCode = 0;
      CreateSwatchBrushes();
      return TRUE;
    case WM_CTLCOLORSTATIC: return SwatchColour((HWND)lParam);
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int pen = id == IDC_PEN_ALL ? 8 : PenOfControl(id);
      if (pen) {
        gStripPenCode = pen;
        DeleteSwatchBrushes();
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (id == IDCANCEL) {
        gStripPenCode = 0;
        DeleteSwatchBrushes();
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    }
    default: return FALSE;
  }
}

int32_t sEmphasisPen;

void CheckEmphasisChoice(HWND dialog) {
  for (int pen = 1; pen <= 7; pen++) Check(dialog, kPenButton[pen], sEmphasisPen == pen);
  Check(dialog, IDC_PENKI, sEmphasisPen == 99);
}

INT_PTR CALLBACK EmphasisColorDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      if (gEnglishUi) {
        SetWindowTextA(dialog, "Emphasis Pen or Penki Color");
        SetDlgItemTextA(dialog, IDC_PENKI, "Penki(&P)");
        SetDlgItemTextA(dialog, IDC_WIDTH_LABEL, "Width : ");
        ApplyEnglish(dialog, kPenEnglish);
      }
      MakeTopmost(dialog);
      sEmphasisPen = gEmphasisPen;
      SetDlgItemDouble(dialog, IDC_WIDTH, "%8.3f", gEmphasisRadius);
      CreateSwatchBrushes();
      CheckEmphasisChoice(dialog);
      return TRUE;
    case WM_CTLCOLORSTATIC: return SwatchColour((HWND)lParam);
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int pen = id == IDC_PENKI || id == IDC_PENKI_SWATCH ? 99 : PenOfControl(id);
      if (pen) {
        sEmphasisPen = pen;
        CheckEmphasisChoice(dialog);
        return TRUE;
      }
      if (id == IDOK || id == IDCANCEL) {
        if (id == IDOK) {
          gEmphasisPen = sEmphasisPen;
          gEmphasisRadius = GetDlgItemDoubleKeeping(dialog, IDC_WIDTH, "%8.3f", gEmphasisRadius);
        }
        DeleteSwatchBrushes();
        EndDialog(dialog, id == IDOK ? 1 : 0);
        return TRUE;
      }
      return FALSE;
    }
    default: return FALSE;
  }
}

// ---- Removed volume ----
INT_PTR CALLBACK RemovedVolumeDlgProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  static const Label kEnglish[] = {{0, "Cutting Volume"},
                                   {IDC_VOL_LABEL, "Volume:"},
                                   {IDC_VOL_PLUS, "+ :Increase"},
                                   {IDC_VOL_MINUS, "- :Decrease"},
                                   {IDOK, "OK(&O)"}};
  switch (message) {
    case WM_INITDIALOG: {
      ApplyEnglish(dialog, kEnglish);
      MakeTopmost(dialog);
      char text[32];
      FormatVolumeDifference(text, sizeof text);
      SetDlgItemTextA(dialog, IDC_VOL_TEXT, text);
      return TRUE;
    }
    case WM_COMMAND:
    case WM_CLOSE: EndDialog(dialog, 1); return TRUE;
    default: return FALSE;
  }
}

// ---- Rotation and mirror ----
// By kind 1-5.
const int kRotateButton[6] = {0, IDC_ROT_90, IDC_ROT_180, IDC_ROT_M90, IDC_ROT_MIRROR_X, IDC_ROT_MIRROR_Y};

INT_PTR CALLBACK RotateMirrorDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  static const Label kEnglish[] = {{0, "Rotation and Mirror"},  {IDC_ROT_90, "90(Deg)"},
                                   {IDC_ROT_180, "180(Deg)"},   {IDC_ROT_M90, "-90(Deg)"},
                                   {IDC_ROT_MIRROR_X, "X-Mirror"}, {IDC_ROT_MIRROR_Y, "Y-Mirror"},
                                   {IDCANCEL, "Cancel"}};
  switch (message) {
    case WM_INITDIALOG:
      ApplyEnglish(dialog, kEnglish);
      MakeTopmost(dialog);
      if (gRotateMirrorKind >= 1 && gRotateMirrorKind <= 5) Check(dialog, kRotateButton[gRotateMirrorKind], true);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        for (int kind = 1; kind <= 5; kind++)
          if (Checked(dialog, kRotateButton[kind])) gRotateMirrorKind = kind;
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

// ---- Move ----
const int kMoveAmountField[3] = {IDC_MOVE_DX, IDC_MOVE_DY, IDC_MOVE_DZ};
const int kMoveMinimumField[3] = {IDC_MOVE_MINX, IDC_MOVE_MINY, IDC_MOVE_MINZ};

void EnableMoveFields(HWND dialog) {
  for (int a = 0; a < 3; a++) {
    Enable(dialog, kMoveAmountField[a], gMoveWorkKind != 2);
    Enable(dialog, kMoveMinimumField[a], gMoveWorkKind == 2);
  }
}

INT_PTR CALLBACK MoveWorkDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  static const Label kEnglish[] = {{0, "Move"},
                                   {IDC_MOVE_SHIFT, "Shift"},
                                   {IDC_MOVE_POSITION, "Position"},
                                   {IDC_MOVE_DX_LABEL, "X-Move"},
                                   {IDC_MOVE_DY_LABEL, "Y-Move"},
                                   {IDC_MOVE_DZ_LABEL, "Z-Move"},
                                   {IDC_MOVE_MINX_LABEL, "MIN-X"},
                                   {IDC_MOVE_MINY_LABEL, "MIN-Y"},
                                   {IDC_MOVE_MINZ_LABEL, "MIN-Z"},
                                   {IDCANCEL, "Cancel"}};
  switch (message) {
    case WM_INITDIALOG: {
      ApplyEnglish(dialog, kEnglish);
      MakeTopmost(dialog);
      CheckRadioButton(dialog, IDC_MOVE_SHIFT, IDC_MOVE_POSITION,
                       gMoveWorkKind == 2 ? IDC_MOVE_POSITION : IDC_MOVE_SHIFT);
      const double minimum[3] = {gWorkOriginX, gWorkOriginY, gWorkBottomZ};
      for (int a = 0; a < 3; a++) {
        SetDlgItemDouble(dialog, kMoveAmountField[a], "%8.3f", gMoveWorkAmount[a]);
        SetDlgItemDouble(dialog, kMoveMinimumField[a], "%8.3f", minimum[a]);
      }
      EnableMoveFields(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        // The kind changes at once, also for a cancel.
        case IDC_MOVE_SHIFT: gMoveWorkKind = 1; break;
        case IDC_MOVE_POSITION: gMoveWorkKind = 2; break;
        case IDOK: {
          double *target = gMoveWorkKind == 2 ? gMoveWorkMinimum : gMoveWorkAmount;
          const int *fields = gMoveWorkKind == 2 ? kMoveMinimumField : kMoveAmountField;
          for (int a = 0; a < 3; a++) target[a] = GetDlgItemDouble(dialog, fields[a]);
          EndDialog(dialog, 1);
          return TRUE;
        }
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: break;
      }
      EnableMoveFields(dialog);
      return TRUE;
    default: return FALSE;
  }
}

// ---- Difference paint ----
struct DifferenceValues {
  int32_t area, direction, penColor, recolor;
};
DifferenceValues sDifference;

void RefreshDifference(HWND dialog) {
  CheckRadioButton(dialog, IDC_DIF_PLUS, IDC_DIF_MINUS, sDifference.area < 0 ? IDC_DIF_MINUS : IDC_DIF_PLUS);
  CheckRadioButton(dialog, IDC_DIF_HEIGHT, IDC_DIF_NORMAL, sDifference.direction == 1 ? IDC_DIF_NORMAL : IDC_DIF_HEIGHT);
  CheckRadioButton(dialog, IDC_DIF_PENKI, IDC_DIF_PEN, sDifference.penColor ? IDC_DIF_PEN : IDC_DIF_PENKI);
  Enable(dialog, IDC_DIF_PEN_NO, sDifference.penColor != 0);
  Check(dialog, IDC_DIF_KEEP, sDifference.recolor == 0);
}

INT_PTR CALLBACK DifferencePaintDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  static const Label kEnglish[] = {{0, "Penki of Difference"},
                                   {IDC_DIF_AREA_BOX, "Area"},
                                   {IDC_DIF_PLUS, "Plus"},
                                   {IDC_DIF_MINUS, "Minus"},
                                   {IDC_DIF_MARGIN_LABEL, "Difference Margin"},
                                   {IDC_DIF_COLOR_BOX, "Color"},
                                   {IDC_DIF_PENKI, "Penki"},
                                   {IDC_DIF_PEN, "Pen"},
                                   {IDC_DIF_DIRECTION_BOX, "Check Direction"},
                                   {IDC_DIF_HEIGHT, "Height"},
                                   {IDC_DIF_NORMAL, "Normal"},
                                   {IDC_WIDTH_LABEL, "Width : "},
                                   {IDC_DIF_KEEP, "Keep Original Color"},
                                   {IDCANCEL, "Cancel"}};
  switch (message) {
    case WM_INITDIALOG:
      ApplyEnglish(dialog, kEnglish);
      sDifference = {gDifferenceArea, gDifferenceDirection, gDifferencePenColor, gDifferenceRecolor};
      SetDlgItemDouble(dialog, IDC_DIF_PEN_NO, "%.0f", gDifferencePen);
      SetDlgItemDouble(dialog, IDC_DIF_MARGIN, "%8.3f", gDifferenceMargin);
      SetDlgItemDouble(dialog, IDC_WIDTH, "%8.3f", gDifferenceOffset);
      RefreshDifference(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_DIF_PLUS: sDifference.area = 1; break;
        case IDC_DIF_MINUS: sDifference.area = -1; break;
        case IDC_DIF_HEIGHT: sDifference.direction = 0; break;
        case IDC_DIF_NORMAL: sDifference.direction = 1; break;
        case IDC_DIF_PENKI: sDifference.penColor = 0; break;
        case IDC_DIF_PEN: sDifference.penColor = 1; break;
        case IDC_DIF_KEEP: sDifference.recolor = Checked(dialog, IDC_DIF_KEEP) ? 0 : 1; break;
        case IDOK: {
          const int32_t pen = GetDlgItemWhole(dialog, IDC_DIF_PEN_NO);
          if (!IsDifferencePenValid(sDifference.penColor, pen)) {
            ShowMessageBox("Warning", "Pen No = 1-7", MSGBOX_OK | MSGBOX_TOPMOST);
            return TRUE;
          }
          gDifferencePen = pen;
          gDifferenceArea = sDifference.area;
          gDifferenceMargin = GetDlgItemDoubleKeeping(dialog, IDC_DIF_MARGIN, "%8.3f", gDifferenceMargin);
          gDifferencePenColor = sDifference.penColor;
          gDifferenceDirection = sDifference.direction;
          gDifferenceOffset = GetDlgItemDoubleKeeping(dialog, IDC_WIDTH, "%8.3f", gDifferenceOffset);
          gDifferenceRecolor = sDifference.recolor;
          EndDialog(dialog, 1);
          return TRUE;
        }
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
      RefreshDifference(dialog);
      return TRUE;
    default: return FALSE;
  }
}

// ---- Thin out ----
int32_t sThinCount;

void ShowThinEstimate(HWND dialog) {
  const int read = GetDlgItemWhole(dialog, IDC_THIN_COUNT);
  sThinCount = read < 2 ? 1 : read;
  const ThinEstimate e = EstimateThinning(sThinCount);
  char text[32];
  snprintf(text, sizeof text, "%lld", (long long)e.dmfBytes);
  InsertThousandsSeparators(text);
  SetDlgItemTextA(dialog, IDC_THIN_DMF, text);
  snprintf(text, sizeof text, "%lld", (long long)e.dmeBytes);
  InsertThousandsSeparators(text);
  SetDlgItemTextA(dialog, IDC_THIN_DME, text);
}

INT_PTR CALLBACK ThinWorkDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  static const Label kEnglish[] = {{0, "Thin"},
                                   {IDC_THIN_COUNT_LABEL, "Thin Count : "},
                                   {IDC_THIN_END_BOX, "End Condition"},
                                   {IDC_THIN_X_LABEL, "X-End"},
                                   {IDC_THIN_Y_LABEL, "Y-End"},
                                   {IDC_THIN_X_ADD, "Add"},
                                   {IDC_THIN_Y_ADD, "Add"},
                                   {IDC_THIN_X_CUT, "Cut"},
                                   {IDC_THIN_Y_CUT, "Cut"},
                                   {IDC_THIN_DMF_LABEL, "DMF Size ="},
                                   {IDC_THIN_DME_LABEL, "DME Size >"},
                                   {IDCANCEL, "Cancel"}};
  switch (message) {
    case WM_INITDIALOG:
      ApplyEnglish(dialog, kEnglish);
      sThinCount = gThinCount;
      SetDlgItemDouble(dialog, IDC_THIN_COUNT, "%.0f", sThinCount);
      CheckRadioButton(dialog, IDC_THIN_X_ADD, IDC_THIN_X_CUT, gThinXEdge == 1 ? IDC_THIN_X_ADD : IDC_THIN_X_CUT);
      CheckRadioButton(dialog, IDC_THIN_Y_ADD, IDC_THIN_Y_CUT, gThinYEdge == 1 ? IDC_THIN_Y_ADD : IDC_THIN_Y_CUT);
      ShowThinEstimate(dialog);
      SetTimer(dialog, 1, 100, nullptr);
      return TRUE;
    case WM_TIMER:
      ShowThinEstimate(dialog);
      return TRUE;
    case WM_VSCROLL:
      sThinCount = GetDlgItemWhole(dialog, IDC_THIN_COUNT);
      if (LOWORD(wParam) == SB_LINEUP && sThinCount < INT32_MAX) sThinCount++;
      if (LOWORD(wParam) == SB_LINEDOWN && sThinCount > 2) sThinCount--;
      SetDlgItemDouble(dialog, IDC_THIN_COUNT, "%.0f", sThinCount);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        const int32_t count = GetDlgItemWhole(dialog, IDC_THIN_COUNT);
        if (count < 2) {
          ShowMessageBox("間引き数エラー", "2以上の値を設定して下さい。", MSGBOX_OK | MSGBOX_TOPMOST);
          SetDlgItemTextA(dialog, IDC_THIN_COUNT, "2");
          return TRUE;
        }
        gThinCount = count;
        gThinXEdge = Checked(dialog, IDC_THIN_X_ADD) ? 1 : 0;
        gThinYEdge = Checked(dialog, IDC_THIN_Y_ADD) ? 1 : 0;
        KillTimer(dialog, 1);
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        KillTimer(dialog, 1);
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

int ShowEditDialog(WindowHandle owner, int32_t dialogId) {
  DLGPROC proc = nullptr;
  switch (dialogId) {
    case DLG_OFFSET_WORK: proc = OffsetWorkDlgProc; break;
    case DLG_XYZ_CUT: proc = XyzCutDlgProc; break;
    case DLG_CLEAR_PEN_COLOR: proc = ClearPenColorDlgProc; break;
    case DLG_REMOVED_VOLUME: proc = RemovedVolumeDlgProc; break;
    case DLG_ROTATE_MIRROR: proc = RotateMirrorDlgProc; break;
    case DLG_MOVE_WORK: proc = MoveWorkDlgProc; break;
    case DLG_DIFFERENCE_PAINT: proc = DifferencePaintDlgProc; break;
    case DLG_EMPHASIS_COLOR: proc = EmphasisColorDlgProc; break;
    case DLG_THIN_WORK: proc = ThinWorkDlgProc; break;
    default: return 0;
  }
  return RunResourceDialog((HWND)owner, dialogId, proc);
}
