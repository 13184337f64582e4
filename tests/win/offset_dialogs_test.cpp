// Dialogs 234 and 263 from paxlom.exe's own templates, driven through the
// tab control as a user would: the rows of each tab, values typed on one tab
// kept across switches, the blank row after D999, the wear column of a
// controller without wear, an expression evaluated when its field loses the
// focus, and the controller file rewritten on OK only with "Modify
// CTL-File" on.
//
// With PAXLOM_SCREENSHOT_OFFSETS, PAXLOM_SCREENSHOT_OFFSETS_JA (Japanese) or
// PAXLOM_SCREENSHOT_WORK_COORDS set to a path, the display with the dialog
// open is written there as a BMP.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "../../resources/offset_dialog_ids.h"
#include "app/menus.h"
#include "app/offset_dialogs.h"
#include "app/startup.h"
#include "defs/controller.h"
#include "port/port.h"
#include "screen_test_support.h"
#include "test_support.h"
#include "win/dialog_script_support.h"
#include "win/program_support.h"

namespace {

// Does nothing when the environment variable is unset, so an ordinary run writes no picture. The
// redraw with RDW_UPDATENOW paints the dialog and its children before the call returns; without it
// the grab could catch controls that have not yet been drawn after a tab switch.
void Screenshot(HWND dlg, const char *variable) {
  const char *shot = getenv(variable);
  if (!shot) return;
  RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  WriteBmp(shot, GrabPixels(nullptr, w, h), w, h);
}

// The buffer holds 63 characters and a terminator, so longer text comes back cut. It starts empty,
// so a control that does not exist reads as "".
std::string Text(HWND dlg, int id) {
  char text[64] = "";
  GetDlgItemTextA(dlg, id, text, sizeof text);
  return text;
}

std::string Caption(HWND dlg) {
  char text[64] = "";
  GetWindowTextA(dlg, text, sizeof text);
  return text;
}

std::string TabText(HWND dlg, int tab) {
  char text[16] = "";
  TCITEMA item = {};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendDlgItemMessageA(dlg, IDC_OFFSET_TABS, TCM_GETITEMA, tab, (LPARAM)&item);
  return text;
}

// As a click on the tab: the control tells the dialog before and after.
void ChooseTab(HWND dlg, int tab) { SendDlgItemMessageA(dlg, IDC_OFFSET_TABS, TCM_SETCURFOCUS, tab, 0); }

// Replaces the whole content of the field but does not move the focus. A script that wants the
// evaluation on focus loss has to call SetFocus itself, before and after typing.
void Type(HWND dlg, int id, const char *text) { SetDlgItemTextA(dlg, id, text); }

bool Enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != 0; }

// The dialogs work on globals (tables, language, table kind, the modify flag), so the fixture puts
// these back around each test. A test sets language and table kind before it calls Run.
class OffsetDialog : public ScratchFolderTest {
 protected:
  HMODULE exe_ = nullptr;
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetControllerState();
    strcpy(gControllerFilePath, "test.ctl");
    gModifyCtlFile = 1;
    // Mapped as a data file, the program gives its resources without any of its code being run.
    exe_ = LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe_, nullptr);
    gInstance = exe_;
  }
  // Runs even when an assertion in SetUp failed, hence the check of exe_. gInstance is cleared
  // before the library is freed so that it never holds a released module handle.
  void TearDown() override {
    gInstance = nullptr;
    if (exe_) FreeLibrary(exe_);
    ResetControllerState();
    gEnglishUi = 0;
    gModifyCtlFile = 1;
    gOffsetTableKind = 0;
    ScratchFolderTest::TearDown();
  }
  void ReadController(const std::string &text) {
    ASSERT_TRUE(WriteWholeFile("test.ctl", text));
    ReadControllerFile();
  }
  // The script is registered first because RunOffsetDialog returns only once the dialog has ended.
  // Each script therefore finishes by sending IDOK or IDCANCEL, which the tests see as result 1 or
  // 0.
  int Run(int dialogId, std::function<void(HWND)> script) {
    ScriptNextDialog(script);
    return RunOffsetDialog(nullptr, dialogId);
  }
};

TEST_F(OffsetDialog, ToolOffsetsPageTheTableAndRewriteTheFileOnOk) {
  gEnglishUi = 1;
  gOffsetTableKind = 0;
  // The two numbers are geometry and wear. D999 gives only the first, and its wear is later
  // written out as 0.
  ReadController("MEMORY D05= 1.0,0.25\nMEMORY D999= 2\n");
  const int result = Run(DLG_TOOL_OFFSETS, [](HWND dlg) {
    EXPECT_EQ(Caption(dlg), "Setting of D-CODE");
    EXPECT_TRUE(GetWindowLongA(dlg, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(Text(dlg, IDC_TOOL_HEAD_GEOM_RIGHT), "Offset");
    EXPECT_EQ(Text(dlg, IDC_TOOL_HEAD_WEAR_LEFT), "Wear");
    EXPECT_EQ(Text(dlg, IDC_MODIFY_CTL_FILE), "Modify CTL-File");
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_MODIFY_CTL_FILE), BST_CHECKED);
    // Twenty rows a tab: 999 numbers need 50 tabs. A row's number is tab * 20 + row, so tab 2 row
    // 1 is D41 and tab 49 row 19 is D999; row 20 there would be 1000 and stays blank.
    EXPECT_EQ(SendDlgItemMessageA(dlg, IDC_OFFSET_TABS, TCM_GETITEMCOUNT, 0, 0), 50);
    EXPECT_EQ(TabText(dlg, 0), "01");
    EXPECT_EQ(TabText(dlg, 5), "101");
    EXPECT_EQ(TabText(dlg, 49), "981");
    EXPECT_EQ(Text(dlg, IDC_TOOL_ROW_LABEL + 5), "D05");
    EXPECT_EQ(Text(dlg, IDC_TOOL_ROW_GEOM + 5), "    1.000");
    EXPECT_EQ(Text(dlg, IDC_TOOL_ROW_WEAR + 5), "    0.250");
    // This value is left on tab 0 while two other tabs are visited, then looked for again after
    // the return.
    Type(dlg, IDC_TOOL_ROW_GEOM + 5, "4");

    ChooseTab(dlg, 2);
    EXPECT_EQ(Text(dlg, IDC_TOOL_ROW_LABEL + 1), "D41");
    EXPECT_EQ(Text(dlg, IDC_TOOL_ROW_GEOM + 1), "    0.000");
    Type(dlg, IDC_TOOL_ROW_GEOM + 1, "7");

    ChooseTab(dlg, 49);
    EXPECT_EQ(Text(dlg, IDC_TOOL_ROW_LABEL + 1), "D981");
    EXPECT_EQ(Text(dlg, IDC_TOOL_ROW_LABEL + 19), "D999");
    EXPECT_EQ(Text(dlg, IDC_TOOL_ROW_GEOM + 19), "    2.000");
    EXPECT_EQ(Text(dlg, IDC_TOOL_ROW_LABEL + 20), "");
    EXPECT_EQ(Text(dlg, IDC_TOOL_ROW_GEOM + 20), "");
    EXPECT_FALSE(Enabled(dlg, IDC_TOOL_ROW_GEOM + 20));
    EXPECT_FALSE(Enabled(dlg, IDC_TOOL_ROW_WEAR + 20));
    Screenshot(dlg, "PAXLOM_SCREENSHOT_OFFSETS");

    // The same controls serve all tabs, so row 20, closed on the last tab, must be opened and
    // labelled again here.
    ChooseTab(dlg, 0);
    EXPECT_EQ(Text(dlg, IDC_TOOL_ROW_GEOM + 5), "    4.000");
    EXPECT_TRUE(Enabled(dlg, IDC_TOOL_ROW_GEOM + 20));
    EXPECT_EQ(Text(dlg, IDC_TOOL_ROW_LABEL + 20), "D20");
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(gDOffsetGeom[5], 4.0f);
  EXPECT_EQ(gDOffsetWear[5], 0.25f);
  EXPECT_EQ(gDOffsetGeom[41], 7.0f);
  // Entries already in the file keep their place and get their new values; D41, which had no line,
  // is added at the end, after D999. Numbers left at zero gain no line.
  EXPECT_EQ(ReadWholeFile("test.ctl"),
            "MEMORY D05= 4.000000,0.250000\nMEMORY D999= 2.000000,0.000000\nMEMORY D41= 7.000000,0.000000\n");
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

TEST_F(OffsetDialog, WithTheBoxOffOnlyTheTableChangesAndTheBoxStaysOff) {
  gOffsetTableKind = 1;
  const std::string ctl = "TOOL OFFSET MEMORY=A\nMEMORY H01= 100\n";
  ReadController(ctl);
  // Confirms that the file was read as the memory type without wear, on which the empty wear
  // column below depends.
  ASSERT_EQ(gOffsetMemoryType, 1);
  int result = Run(DLG_TOOL_OFFSETS, [](HWND dlg) {
    EXPECT_NE(Caption(dlg), "Setting of D-CODE");
    EXPECT_NE(Caption(dlg), "Setting of H-CODE");  // Japanese
    EXPECT_EQ(Text(dlg, IDC_TOOL_ROW_LABEL + 1), "H01");
    EXPECT_EQ(Text(dlg, IDC_TOOL_ROW_GEOM + 1), "  100.000");
    // No wear kept: the column is empty and closed.
    EXPECT_EQ(Text(dlg, IDC_TOOL_ROW_WEAR + 1), "");
    EXPECT_FALSE(Enabled(dlg, IDC_TOOL_ROW_WEAR + 1));
    Screenshot(dlg, "PAXLOM_SCREENSHOT_OFFSETS_JA");
    // BM_CLICK acts like a mouse click, so the dialog is notified; setting the check state
    // directly would not tell it.
    SendDlgItemMessageA(dlg, IDC_MODIFY_CTL_FILE, BM_CLICK, 0, 0);
    EXPECT_EQ(gModifyCtlFile, 0);  // at once
    Type(dlg, IDC_TOOL_ROW_GEOM + 1, "120");
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(gHOffsetGeom[1], 120.0f);
  EXPECT_EQ(gDOffsetGeom[1], 0.0f);
  EXPECT_EQ(ReadWholeFile("test.ctl"), ctl);
  EXPECT_FALSE(FileExists("test.ctl.bak"));

  // The second opening shows 120 although the file still says 100: the fields are filled from the
  // table in memory, and the box from gModifyCtlFile.
  result = Run(DLG_TOOL_OFFSETS, [](HWND dlg) {
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_MODIFY_CTL_FILE), BST_UNCHECKED);
    EXPECT_EQ(Text(dlg, IDC_TOOL_ROW_GEOM + 1), "  120.000");
    Type(dlg, IDC_TOOL_ROW_GEOM + 1, "130");
    SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(gHOffsetGeom[1], 120.0f);
  EXPECT_EQ(gModifyCtlFile, 0);
}

TEST_F(OffsetDialog, WorkCoordinatesEvaluateExpressionsAndRewriteTheFile) {
  gEnglishUi = 1;
  ReadController("MEMORY G54= (1,2,3)\n");
  const int result = Run(DLG_WORK_COORDINATES, [](HWND dlg) {
    EXPECT_EQ(Caption(dlg), "Setting of Workpiece Coordinate");
    EXPECT_FALSE(GetWindowLongA(dlg, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(Text(dlg, IDC_WORK_TITLE), "Workpiece Coordnate");
    EXPECT_EQ(Text(dlg, IDC_WORK_HEAD_NO), "No");
    EXPECT_EQ(Text(dlg, IDC_WORK_HEAD_X), "X ");
    EXPECT_EQ(Text(dlg, IDC_WORK_HEAD_Z), "Z ");
    EXPECT_EQ(SendDlgItemMessageA(dlg, IDC_OFFSET_TABS, TCM_GETITEMCOUNT, 0, 0), 20);
    EXPECT_EQ(TabText(dlg, 19), "191");
    EXPECT_EQ(Text(dlg, IDC_WORK_ROW_LABEL + 1), "1(G54)");
    EXPECT_EQ(Text(dlg, IDC_WORK_ROW_LABEL + 7), "7(P1)");
    // Fields count from 0, three to a row, while labels count from 1. The field for a row is (row
    // - 1) * 3 + axis, so +2 is G54 Z and +3 is G55 X.
    EXPECT_EQ(Text(dlg, IDC_WORK_FIELD + 2), "     3.000");

    // G55 X: an expression, evaluated when the field loses the focus.
    const int g55x = IDC_WORK_FIELD + 3, g55y = IDC_WORK_FIELD + 4;
    // The field needs the focus first, or moving to the next one would not count as leaving it.
    // 10/4 must give 2.5, not a whole-number 2.
    SetFocus(GetDlgItem(dlg, g55x));
    Type(dlg, g55x, "10/4");
    SetFocus(GetDlgItem(dlg, g55y));
    EXPECT_EQ(Text(dlg, g55x), "     2.500");
    // G55 Y: read as an expression before the tab switch.
    Type(dlg, g55y, "-5-3");

    // The focus is still in G55 Y, so the switch itself has to read "-5-3" before the fields are
    // refilled.
    ChooseTab(dlg, 1);
    EXPECT_EQ(Text(dlg, IDC_WORK_ROW_LABEL + 1), "11(P5)");
    Screenshot(dlg, "PAXLOM_SCREENSHOT_WORK_COORDS");
    ChooseTab(dlg, 0);
    EXPECT_EQ(Text(dlg, IDC_WORK_FIELD + 4), "    -8.000");
    // G55 Z: OK straight from the field (Enter) reads it the same way.
    SetFocus(GetDlgItem(dlg, IDC_WORK_FIELD + 5));
    Type(dlg, IDC_WORK_FIELD + 5, "2*3");
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(result, 1);
  // The table is indexed by row number from 1, so G55 is entry 2. Exact comparison works because
  // 2.5, -8 and 6 have exact binary forms.
  EXPECT_EQ(gWorkOffsets[2][0], 2.5);
  EXPECT_EQ(gWorkOffsets[2][1], -8.0);
  EXPECT_EQ(gWorkOffsets[2][2], 6.0);
  EXPECT_EQ(ReadWholeFile("test.ctl"),
            "MEMORY G54= (1.000000,2.000000,3.000000)\nMEMORY G55= (2.500000,-8.000000,6.000000)\n");
}

TEST_F(OffsetDialog, WorkCoordinatesOfOtherDialectsAreNumberedAndCancelKeepsThem) {
  ReadController("PRODUCT=OSP\nMEMORY WK1= (1,2,3)\n");
  const int result = Run(DLG_WORK_COORDINATES, [](HWND dlg) {
    EXPECT_EQ(Text(dlg, IDC_WORK_ROW_LABEL + 1), "1");
    EXPECT_EQ(Text(dlg, IDC_WORK_ROW_LABEL + 10), "10");
    EXPECT_EQ(Text(dlg, IDC_WORK_FIELD), "     1.000");
    // Typed before a tab switch, so the dialog has already taken the 9 in when Cancel comes; the
    // table must still hold 1.
    Type(dlg, IDC_WORK_FIELD, "9");
    ChooseTab(dlg, 19);
    // Ten rows a tab: 19 * 10 + 10 = 200, the last coordinate.
    EXPECT_EQ(Text(dlg, IDC_WORK_ROW_LABEL + 10), "200");
    SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(gWorkOffsets[1][0], 1.0);
  EXPECT_FALSE(FileExists("test.ctl.bak"));
}

}  // namespace
