// Dialogs 217 and 218 from paxlom.exe's own templates, answered as a user
// would (the colour picker included), and the rebuild of the view's brushes
// and pens when edited colours become active.
//
// With PAXLOM_SCREENSHOT_COLORS (English) or PAXLOM_SCREENSHOT_COLORS_JA
// (Japanese) set to a path, the display with the colour settings open is
// written there as a BMP, to look at.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>

#include "../../resources/color_dialog_ids.h"
#include "app/color_dialogs.h"
#include "app/menus.h"    // gEnglishUi
#include "app/startup.h"  // gInstance
#include "defs/colors.h"
#include "defs/define_settings.h"
#include "screen_test_support.h"
#include "test_support.h"
#include "view/picking.h"
#include "view/shade_gdi.h"
#include "win/program_support.h"

namespace {

// The colour picker's red, green and blue fields.
enum { PICKER_RED = 706, PICKER_GREEN = 707, PICKER_BLUE = 708 };

std::function<void(HWND)> sScript, sPickerScript;
HWND sDialog;

struct Search {
  HWND except, found;
};
BOOL CALLBACK FindDialog(HWND w, LPARAM param) {
  Search *s = (Search *)param;
  char name[16] = "";
  GetClassNameA(w, name, sizeof name);
  if (w != s->except && strcmp(name, "#32770") == 0 && IsWindowVisible(w)) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}
HWND ThreadDialog(HWND except) {
  Search s = {except, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), FindDialog, (LPARAM)&s);
  return s.found;
}

void CALLBACK DriveDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dlg = ThreadDialog(nullptr);
  if (!dlg) return;
  KillTimer(nullptr, timer);
  sDialog = dlg;
  sScript(dlg);
}

void CALLBACK DrivePicker(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND picker = ThreadDialog(sDialog);
  if (!picker) return;
  KillTimer(nullptr, timer);
  sPickerScript(picker);
}

// Presses a control of the dialog and answers the colour picker it opens:
// the colour given (0x00BBGGRR), or Cancel when cancel is set.
void PickWith(HWND dlg, int control, uint32_t colour, bool cancel) {
  sPickerScript = [colour, cancel](HWND picker) {
    if (!cancel) {
      SetDlgItemInt(picker, PICKER_RED, colour & 0xFF, FALSE);
      SetDlgItemInt(picker, PICKER_GREEN, colour >> 8 & 0xFF, FALSE);
      SetDlgItemInt(picker, PICKER_BLUE, colour >> 16 & 0xFF, FALSE);
    }
    PostMessageA(picker, WM_COMMAND, cancel ? IDCANCEL : IDOK, 0);
  };
  SetTimer(nullptr, 0, 50, DrivePicker);
  SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(control, 0), (LPARAM)GetDlgItem(dlg, control));
}

std::string Text(HWND dlg, int id) {
  char text[64] = "";
  GetDlgItemTextA(dlg, id, text, sizeof text);
  return text;
}
bool Enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != FALSE; }
bool Checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
void Click(HWND dlg, int id) { SendMessageA(GetDlgItem(dlg, id), BM_CLICK, 0, 0); }

COLORREF BrushColour(HBRUSH brush) {
  LOGBRUSH lb = {};
  GetObjectA(brush, sizeof lb, &lb);
  return lb.lbColor;
}
COLORREF PenColour(HPEN pen) {
  LOGPEN lp = {};
  GetObjectA(pen, sizeof lp, &lp);
  return lp.lopnColor;
}

class ColorDialogsWin : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDefineSettingsState();
    ResetColorDialogState();
    exe_ = LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe_, nullptr);
    gInstance = exe_;
  }
  void TearDown() override {
    gInstance = nullptr;
    if (exe_) FreeLibrary(exe_);
    ResetDefineSettingsState();
    ResetColorDialogState();
    gEnglishUi = 0;
  }
  int Run(int32_t dialog, std::function<void(HWND)> script) {
    sScript = script;
    SetTimer(nullptr, 0, 50, DriveDialog);
    return RunColorDialog(nullptr, dialog);
  }
  HMODULE exe_ = nullptr;
};

TEST_F(ColorDialogsWin, ColourSettingsPickCancelAndOk) {
  gEnglishUi = 1;
  const uint32_t pen2 = gPenColors[2], background = gBackgroundColor;
  int result = Run(DLG_COLOR_SETTINGS, [](HWND dlg) {
    char caption[64] = "";
    GetWindowTextA(dlg, caption, sizeof caption);
    EXPECT_STREQ(caption, "Setting of Color");
    EXPECT_EQ(Text(dlg, IDC_CLR_TOP_PATH), "<- Top Path(&I)");
    EXPECT_EQ(Text(dlg, IDC_CLR_WORK2), "<- Changing(&C)");
    EXPECT_TRUE(GetWindowLongA(dlg, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Tool-top mode 1 (its own colour): the box is clear, the button usable.
    EXPECT_FALSE(Checked(dlg, IDC_CLR_TOOL_TOP_BY_PEN));
    EXPECT_TRUE(Enabled(dlg, IDC_CLR_TOOL_TOP));
    Click(dlg, IDC_CLR_TOOL_TOP_BY_PEN);
    EXPECT_TRUE(Checked(dlg, IDC_CLR_TOOL_TOP_BY_PEN));
    EXPECT_FALSE(Enabled(dlg, IDC_CLR_TOOL_TOP));

    PickWith(dlg, IDC_CLR_PEN2, 0x001E140A, false);  // (10,20,30)
    EXPECT_EQ(gEditPenColors[2], 0x001E140Au);
    // From the swatch, and cancelled: the colour stays.
    PickWith(dlg, IDC_CLR_BACKGROUND_SWATCH, 0x00000000, true);
    EXPECT_EQ(gEditBackgroundColor, 0x00FFFFFFu);
    ScreenshotDialog(dlg, "PAXLOM_SCREENSHOT_COLORS");
    PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(gPenColors[2], pen2);  // nothing active changed
  EXPECT_EQ(gToolTopColorMode, 1);
  EXPECT_EQ(gEditPenColors[2], 0x001E140Au);  // the editing copy keeps the pick

  gEnglishUi = 0;
  result = Run(DLG_COLOR_SETTINGS, [](HWND dlg) {
    char caption[64] = "";
    GetWindowTextA(dlg, caption, sizeof caption);
    EXPECT_STRNE(caption, "Setting of Color");  // the resource's own
    EXPECT_EQ(gEditPenColors[2], gPenColors[2]);  // a new dialog starts from the active colours
    PickWith(dlg, IDC_CLR_BACKGROUND, 0x00402010, false);
    Click(dlg, IDC_CLR_TOOL_TOP_BY_PEN);
    ScreenshotDialog(dlg, "PAXLOM_SCREENSHOT_COLORS_JA");
    PostMessageA(dlg, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(gBackgroundColor, 0x00402010u);
  EXPECT_NE(gBackgroundColor, background);
  EXPECT_EQ(gPenColors[2], pen2);
  EXPECT_EQ(gToolTopColorMode, 0);
}

TEST_F(ColorDialogsWin, DiscolorationRangeFollowsItsModeAndTakesTheMeasuredZ) {
  gEnglishUi = 1;
  gDiscolorationMode = 0;
  gDiscolorationUpper = 12.5f;
  gDiscolorationLower = -3.25f;
  gLastPoint[2] = 7.125;
  int result = Run(DLG_DISCOLORATION, [](HWND dlg) {
    EXPECT_EQ(Text(dlg, IDC_DSC_UPPER_FROM_POINT), "from Measured Data");
    EXPECT_EQ(Text(dlg, IDC_DSC_UPPER), "   12.500");
    EXPECT_EQ(Text(dlg, IDC_DSC_LOWER), "   -3.250");
    for (int id : {IDC_DSC_UPPER, IDC_DSC_LOWER, IDC_DSC_UPPER_FROM_POINT, IDC_DSC_LOWER_FROM_POINT})
      EXPECT_FALSE(Enabled(dlg, id)) << id;
    Click(dlg, IDC_DSC_MODE);
    for (int id : {IDC_DSC_UPPER, IDC_DSC_LOWER, IDC_DSC_UPPER_FROM_POINT, IDC_DSC_LOWER_FROM_POINT})
      EXPECT_TRUE(Enabled(dlg, id)) << id;
    Click(dlg, IDC_DSC_UPPER_FROM_POINT);
    EXPECT_EQ(Text(dlg, IDC_DSC_UPPER), "    7.125");
    EXPECT_EQ(Text(dlg, IDC_DSC_LOWER), "   -3.250");
    Click(dlg, IDC_DSC_LOWER_FROM_POINT);
    EXPECT_EQ(Text(dlg, IDC_DSC_LOWER), "    7.125");
    SetDlgItemTextA(dlg, IDC_DSC_LOWER, "2");
    PostMessageA(dlg, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(gDiscolorationMode, 1);
  EXPECT_EQ(gDiscolorationUpper, 7.125f);
  EXPECT_EQ(gDiscolorationLower, 2.0f);

  result = Run(DLG_DISCOLORATION, [](HWND dlg) {
    EXPECT_TRUE(Checked(dlg, IDC_DSC_MODE));
    Click(dlg, IDC_DSC_MODE);
    SetDlgItemTextA(dlg, IDC_DSC_UPPER, "99");
    PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(gDiscolorationMode, 1);
  EXPECT_EQ(gDiscolorationUpper, 7.125f);
}

// Levels of the settings with more decimals than the fields show stay as
// they are through an OK that changed nothing.
TEST_F(ColorDialogsWin, DiscolorationLevelsFinerThanTheirFieldsAreKeptByAnUntouchedOk) {
  gDiscolorationMode = 1;
  gDiscolorationUpper = 12.3456f;
  gDiscolorationLower = -0.0625f;
  const int result = Run(DLG_DISCOLORATION, [](HWND dlg) {
    EXPECT_EQ(Text(dlg, IDC_DSC_UPPER), "   12.346");
    PostMessageA(dlg, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(gDiscolorationUpper, 12.3456f);
  EXPECT_EQ(gDiscolorationLower, -0.0625f);
}

// Shade 25 of a ramp is the colour itself.
TEST_F(ColorDialogsWin, ApplyRebuildsTheBrushesAndPensOfChangedColours) {
  gColorMode = 1;  // ramps 100-200 by cut direction
  CreateGdiResources(exe_);
  CopyColorsToEdit();
  gEditPenColors[2] = 0x00010203;
  gEditPenColors[5] = 0x00040506;
  gEditCutPathColor = 0x00070809;
  gEditBackgroundColor = 0;
  const HBRUSH ramp150 = gShadeBrushes[150], ramp0 = gShadeBrushes[0];
  const HPEN workPen = gWorkPen;
  ApplyColorSettings();
  EXPECT_EQ(gShadeBrushes[150], ramp150);  // still the down-cut colour
  EXPECT_EQ(BrushColour(gShadeBrushes[175]), (COLORREF)gDownCutColor);
  EXPECT_EQ(BrushColour(gShadeBrushes[325]), (COLORREF)0x00040506);
  EXPECT_EQ(gShadeBrushes[0], ramp0);
  EXPECT_EQ(gWorkPen, workPen);
  EXPECT_EQ(PenColour(gCutPathPen), (COLORREF)0x00070809);
  EXPECT_EQ(PenColour(gCutPathDotPen), (COLORREF)0x00070809);
  LOGPEN lp = {};
  GetObjectA(gCutPathDashPen, sizeof lp, &lp);
  EXPECT_EQ(lp.lopnStyle, (UINT)PS_DASHDOT);
  EXPECT_EQ(lp.lopnColor, (COLORREF)0x00070809);
  EXPECT_EQ(BrushColour(gBackgroundBrush), (COLORREF)0);
  DeleteGdiResources();
}

}  // namespace
