// The window side of the colour dialogs (resources/color_dialogs.rc) and the
// rebuild of the view's colour pens, ramps and background brush.
#include <windows.h>

#include <commdlg.h>

#include <initializer_list>

#include "../../resources/color_dialog_ids.h"
#include "app/color_dialogs.h"
#include "app/dialog_fields_win.h"
#include "app/menus.h"    // gEnglishUi
#include "defs/colors.h"
#include "defs/define_settings.h"
#include "mainwnd/main_window.h"  // gChooseColorCustom
#include "view/picking.h"         // gLastPoint
#include "view/shade_gdi.h"
#include "view/tool_outline.h"  // RefreshToolPen

namespace {

void Recreate(HPEN *pen, int style, COLORREF colour) {
  if (*pen) DeleteObject(*pen);
  *pen = CreatePen(style, 1, colour);
}

void RecreatePathPens(COLORREF colour, HPEN *solid, HPEN *dot, HPEN *dash) {
  Recreate(solid, PS_SOLID, colour);
  Recreate(dot, PS_DOT, colour);
  Recreate(dash, PS_DASHDOT, colour);
}

void MakeTopmost(HWND dialog) { SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }
void Enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }

// ---- Colour settings ----
struct ColorControl {
  int button, swatch;
  const char *english;
  uint32_t *edit;
};
const ColorControl kColorControls[] = {
    {IDC_CLR_WORK, IDC_CLR_WORK_SWATCH, "<- Work(&W)", &gEditPenColors[0]},
    {IDC_CLR_PEN1, IDC_CLR_PEN1_SWATCH, "<- Pen1(&1)", &gEditPenColors[1]},
    {IDC_CLR_PEN2, IDC_CLR_PEN2_SWATCH, "<- Pen2(&2)", &gEditPenColors[2]},
    {IDC_CLR_PEN3, IDC_CLR_PEN3_SWATCH, "<- Pen3(&3)", &gEditPenColors[3]},
    {IDC_CLR_PEN4, IDC_CLR_PEN4_SWATCH, "<- Pen4(&4)", &gEditPenColors[4]},
    {IDC_CLR_PEN5, IDC_CLR_PEN5_SWATCH, "<- Pen5(&5)", &gEditPenColors[5]},
    {IDC_CLR_PEN6, IDC_CLR_PEN6_SWATCH, "<- Pen6(&6)", &gEditPenColors[6]},
    {IDC_CLR_PEN7, IDC_CLR_PEN7_SWATCH, "<- Pen7(&7)", &gEditPenColors[7]},
    {IDC_CLR_UP_CUT, IDC_CLR_UP_CUT_SWATCH, "<- Up-Cut(&U)", &gEditUpCutColor},
    {IDC_CLR_DOWN_CUT, IDC_CLR_DOWN_CUT_SWATCH, "<- Down-Cut(&D)", &gEditDownCutColor},
    {IDC_CLR_VERTICAL_CUT, IDC_CLR_VERTICAL_CUT_SWATCH, "<- Vertical-Cut(&V)", &gEditVerticalCutColor},
    {IDC_CLR_PENKI, IDC_CLR_PENKI_SWATCH, "<- Penki(&P)", &gEditPenkiColor},
    {IDC_CLR_WORK2, IDC_CLR_WORK2_SWATCH, "<- Changing(&C)", &gEditWorkColor2},
    {IDC_CLR_TOOL_TOP, IDC_CLR_TOOL_TOP_SWATCH, "<- Tool-Top(&T)", &gEditToolTopColor},
    {IDC_CLR_TOOL_SIDE, IDC_CLR_TOOL_SIDE_SWATCH, "<- Tool-Side(&S)", &gEditToolSideColor},
    {IDC_CLR_ARBOR, IDC_CLR_ARBOR_SWATCH, "<- Arbor(&H)", &gEditArborColor},
    {IDC_CLR_ATTACHMENT, IDC_CLR_ATTACHMENT_SWATCH, "<- Attachment(&A)", &gEditAttachmentColor},
    {IDC_CLR_TOP_PATH, IDC_CLR_TOP_PATH_SWATCH, "<- Top Path(&I)", &gEditTopPathColor},
    {IDC_CLR_CONTROL_PATH, IDC_CLR_CONTROL_PATH_SWATCH, "<- Control Path(&J)", &gEditControlPathColor},
    {IDC_CLR_CUT_PATH, IDC_CLR_CUT_PATH_SWATCH, "<- Cut Path(&K)", &gEditCutPathColor},
    {IDC_CLR_CONSTRUCTION, IDC_CLR_CONSTRUCTION_SWATCH, "<- Construction(&C)", &gEditConstructionColor},
    {IDC_CLR_PLUS, IDC_CLR_PLUS_SWATCH, "<- PLUS(&+)", &gEditPlusColor},
    {IDC_CLR_MINUS, IDC_CLR_MINUS_SWATCH, "<- MINUS(&-)", &gEditMinusColor},
    {IDC_CLR_BACKGROUND, IDC_CLR_BACKGROUND_SWATCH, "<- Background(&B)", &gEditBackgroundColor},
};
constexpr int kColorControlCount = sizeof kColorControls / sizeof kColorControls[0];

// One brush per swatch in its editing colour, made again after a pick.
HBRUSH sColorBrushes[kColorControlCount];
int32_t sToolTopMode;
CHOOSECOLORA sChooser;

void SetColorBrush(int i) {
  if (sColorBrushes[i]) DeleteObject(sColorBrushes[i]);
  sColorBrushes[i] = CreateSolidBrush((COLORREF)*kColorControls[i].edit);
}

void DeleteColorBrushes() {
  for (HBRUSH &b : sColorBrushes) {
    if (b) DeleteObject(b);
    b = nullptr;
  }
}

int ColorControlOf(int id) {
  for (int i = 0; i < kColorControlCount; i++)
    if (kColorControls[i].button == id || kColorControls[i].swatch == id) return i;
  return -1;
}

void ShowToolTopMode(HWND dialog) {
  CheckDlgButton(dialog, IDC_CLR_TOOL_TOP_BY_PEN, sToolTopMode == 0 ? BST_CHECKED : BST_UNCHECKED);
  Enable(dialog, IDC_CLR_TOOL_TOP, sToolTopMode == 1);
}

void PickColor(HWND dialog, int i) {
  sChooser.rgbResult = (COLORREF)*kColorControls[i].edit;
  if (!ChooseColorA(&sChooser)) return;  // cancelled: the colour stays
  *kColorControls[i].edit = (uint32_t)sChooser.rgbResult;
  SetColorBrush(i);
  InvalidateRect(dialog, nullptr, TRUE);
}

INT_PTR CALLBACK ColorSettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      if (gEnglishUi) {
        SetWindowTextA(dialog, "Setting of Color");
        for (const ColorControl &c : kColorControls) SetDlgItemTextA(dialog, c.button, c.english);
        SetDlgItemTextA(dialog, IDC_CLR_TOOL_TOP_BY_PEN, "Tool-Top is painted in Pen-color");
        SetDlgItemTextA(dialog, IDCANCEL, "Cancel");
      }
      MakeTopmost(dialog);
      CopyColorsToEdit();
      sChooser = CHOOSECOLORA{};
      sChooser.lStructSize = sizeof sChooser;
      sChooser.hwndOwner = dialog;
      sChooser.lpCustColors = (COLORREF *)gChooseColorCustom;
      sChooser.Flags = CC_RGBINIT;
      for (int i = 0; i < kColorControlCount; i++) SetColorBrush(i);
      sToolTopMode = gToolTopColorMode;
      ShowToolTopMode(dialog);
      return TRUE;
    case WM_CTLCOLORSTATIC: {
      const int i = ColorControlOf(GetDlgCtrlID((HWND)lParam));
      if (i < 0 || kColorControls[i].swatch != GetDlgCtrlID((HWND)lParam)) return FALSE;
      return (INT_PTR)sColorBrushes[i];
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int i = ColorControlOf(id);
      if (i >= 0) {
        PickColor(dialog, i);
        return TRUE;
      }
      switch (id) {
        case IDC_CLR_TOOL_TOP_BY_PEN:
          sToolTopMode = sToolTopMode ? 0 : 1;
          ShowToolTopMode(dialog);
          return TRUE;
        case IDOK:
          StoreColorSettings(sToolTopMode);
          DeleteColorBrushes();
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL:
          // The active colours stay; the editing copy keeps the picks.
          DeleteColorBrushes();
          EndDialog(dialog, 0);
          return TRUE;
        default: return FALSE;
      }
    }
    default: return FALSE;
  }
}

// ---- Discolouration range ----
int32_t sDiscolorationMode;

void ShowDiscolorationMode(HWND dialog) {
  CheckDlgButton(dialog, IDC_DSC_MODE, sDiscolorationMode ? BST_CHECKED : BST_UNCHECKED);
  for (int id : {IDC_DSC_UPPER, IDC_DSC_LOWER, IDC_DSC_UPPER_FROM_POINT, IDC_DSC_LOWER_FROM_POINT})
    Enable(dialog, id, sDiscolorationMode != 0);
}

INT_PTR CALLBACK DiscolorationRegionDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      if (gEnglishUi) {
        SetWindowTextA(dialog, "Discoloration Region in Work");
        SetDlgItemTextA(dialog, IDC_DSC_MODE, "Discoloration Mode");
        SetDlgItemTextA(dialog, IDC_DSC_UPPER_LABEL, "Upper Level");
        SetDlgItemTextA(dialog, IDC_DSC_LOWER_LABEL, "Lower Level");
        SetDlgItemTextA(dialog, IDC_DSC_UPPER_FROM_POINT, "from Measured Data");
        SetDlgItemTextA(dialog, IDC_DSC_LOWER_FROM_POINT, "from Measured Data");
        SetDlgItemTextA(dialog, IDCANCEL, "Cancel");
      }
      MakeTopmost(dialog);
      sDiscolorationMode = gDiscolorationMode ? 1 : 0;
      SetDlgItemDouble(dialog, IDC_DSC_UPPER, "%9.3f", gDiscolorationUpper);
      SetDlgItemDouble(dialog, IDC_DSC_LOWER, "%9.3f", gDiscolorationLower);
      ShowDiscolorationMode(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_DSC_MODE:
          sDiscolorationMode = IsDlgButtonChecked(dialog, IDC_DSC_MODE) == BST_CHECKED ? 1 : 0;
          ShowDiscolorationMode(dialog);
          return TRUE;
        case IDC_DSC_UPPER_FROM_POINT: SetDlgItemDouble(dialog, IDC_DSC_UPPER, "%9.3f", gLastPoint[2]); return TRUE;
        case IDC_DSC_LOWER_FROM_POINT: SetDlgItemDouble(dialog, IDC_DSC_LOWER, "%9.3f", gLastPoint[2]); return TRUE;
        case IDOK:
          gDiscolorationMode = sDiscolorationMode;
          gDiscolorationUpper = (float)GetDlgItemDoubleKeeping(dialog, IDC_DSC_UPPER, "%9.3f", gDiscolorationUpper);
          gDiscolorationLower = (float)GetDlgItemDoubleKeeping(dialog, IDC_DSC_LOWER, "%9.3f", gDiscolorationLower);
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

}  // namespace

void RebuildColorObjects(const ColorRebuild &plan) {
  if (plan.workPen) Recreate(&gWorkPen, PS_SOLID, gPenColors[0]);
  for (int k = 0; k < SHADE_BRUSH_COUNT / SHADE_RAMP_SIZE; k++)
    if (plan.ramps[k]) CreateShadeBrushes(k * SHADE_RAMP_SIZE, GetRampColour(k * SHADE_RAMP_SIZE));
  // The tool top follows the current tool's pen in pen mode.
  if (plan.toolPen) RefreshToolPen();
  if (plan.toolSidePen) Recreate(&gToolSidePen, PS_SOLID, gToolSideColor);
  if (plan.arborPen) Recreate(&gArborPen, PS_SOLID, gArborColor);
  if (plan.attachmentPen) Recreate(&gAttachmentPen, PS_SOLID, gAttachmentColor);
  if (plan.topPathPens) RecreatePathPens(gTopPathColor, &gTopPathPen, &gTopPathDotPen, &gTopPathDashPen);
  if (plan.controlPathPens)
    RecreatePathPens(gControlPathColor, &gControlPathPen, &gControlPathDotPen, &gControlPathDashPen);
  if (plan.cutPathPens) RecreatePathPens(gCutPathColor, &gCutPathPen, &gCutPathDotPen, &gCutPathDashPen);
  if (plan.constructionPen) Recreate(&gConstructionPen, PS_SOLID, gConstructionColor);
  if (plan.plusPen) Recreate(&gPlusPen, PS_SOLID, gPlusColor);
  if (plan.minusPen) Recreate(&gMinusPen, PS_SOLID, gMinusColor);
  if (plan.backgroundBrush) {
    if (gBackgroundBrush) DeleteObject(gBackgroundBrush);
    gBackgroundBrush = CreateSolidBrush(gBackgroundColor);
  }
}

int ShowColorDialog(WindowHandle owner, int32_t dialogId) {
  DLGPROC proc = nullptr;
  switch (dialogId) {
    case DLG_DISCOLORATION: proc = DiscolorationRegionDlgProc; break;
    case DLG_COLOR_SETTINGS: proc = ColorSettingsDlgProc; break;
    default: return 0;
  }
  return RunResourceDialog((HWND)owner, dialogId, proc);
}
