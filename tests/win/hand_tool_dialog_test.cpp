// Dialog 137 from paxlom.exe's own template: the sizes in the fields as
// "%4.2f", the English caption and labels, a width of 0 refused with the
// dialog left open, OK storing the eight values and Cancel storing none.
//
// With PAXLOM_SCREENSHOT_DIALOG (English) or PAXLOM_SCREENSHOT_DIALOG_JA
// (Japanese) set to a path, the display with the dialog open is written
// there as a BMP, to look at.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "../../resources/hand_tools_ids.h"
#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/define_settings.h"
#include "port/port.h"
#include "screen_test_support.h"
#include "test_support.h"
#include "view/hand_tool_dialog_win.h"
#include "win/dialog_script_support.h"
#include "win/program_support.h"

namespace {

std::string Text(HWND dlg, int id) {
  char text[64] = "";
  GetDlgItemTextA(dlg, id, text, sizeof text);
  return text;
}

class HandToolDialog : public ::testing::Test {
 protected:
  HMODULE exe_ = nullptr;
  void SetUp() override {
    ResetDefineSettingsState();
    exe_ = LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe_, nullptr);
    SetMessageBoxRecording(1);
    ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    if (exe_) FreeLibrary(exe_);
    ClearRecordedMessageBoxes();
    SetMessageBoxRecording(0);
    ResetDefineSettingsState();
    gEnglishUi = 0;
  }
  INT_PTR Run(std::function<void(HWND)> script) {
    ScriptNextDialog(script);
    return DialogBoxParamA(exe_, MAKEINTRESOURCEA(IDD_HAND_TOOL_PARAMS), nullptr, HandToolParametersDlgProc, 0);
  }
};

TEST_F(HandToolDialog, ShowsTheSizesRefusesAZeroWidthAndStoresOnOk) {
  gEnglishUi = 1;
  gWeldingWidth = 4.5f;
  gHeraWidth = 12.345f;
  gGrinderPen = 3;
  const INT_PTR result = Run([](HWND dlg) {
    char caption[64] = "";
    GetWindowTextA(dlg, caption, sizeof caption);
    EXPECT_STREQ(caption, "Tool Parameter");
    EXPECT_EQ(Text(dlg, IDC_HAND_TOOL_LABEL_FIRST + 1), "Welding Depth(&U):");
    EXPECT_EQ(Text(dlg, IDC_HAND_TOOL_LABEL_FIRST + 7), "Hera Width(&R):");
    EXPECT_EQ(Text(dlg, IDCANCEL), "Cancel");
    const char *shown[] = {"0.50", "4.50", "1.00", "3.00", "0.10", "1.00", "1.00", "12.35"};
    for (int i = 0; i < 8; i++) EXPECT_EQ(Text(dlg, IDC_WELDING_HEIGHT + i), shown[i]) << i;
    EXPECT_TRUE(GetWindowLongA(dlg, GWL_EXSTYLE) & WS_EX_TOPMOST);
    ScreenshotDialog(dlg, "PAXLOM_SCREENSHOT_DIALOG");

    // A sander width of 0: told, and the dialog stays.
    SetDlgItemTextA(dlg, IDC_PAPER_WIDTH, "0");
    SetDlgItemTextA(dlg, IDC_WELDING_HEIGHT, "0.8");
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(IsWindow(dlg));
    ASSERT_EQ(CountRecordedMessageBoxes(), 1);
    EXPECT_STREQ(GetRecordedMessageBox(0)->text, "The width must be greater than 0.");
    EXPECT_EQ(gWeldingHeight, 0.5f);  // nothing stored yet
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDC_PAPER_WIDTH));

    SetDlgItemTextA(dlg, IDC_PAPER_WIDTH, "2.25");
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(gWeldingHeight, 0.8f);
  EXPECT_EQ(gWeldingWidth, 4.5f);
  EXPECT_EQ(gPaperWidth, 2.25f);
  EXPECT_EQ(gHeraWidth, 12.35f);  // read back as shown
  EXPECT_EQ(gGrinderPen, 3);      // the pens are not edited here
}

TEST_F(HandToolDialog, CancelStoresNothing) {
  const INT_PTR result = Run([](HWND dlg) {
    char caption[64] = "";
    GetWindowTextA(dlg, caption, sizeof caption);
    EXPECT_STRNE(caption, "Tool Parameter");  // the resource's own caption
    ScreenshotDialog(dlg, "PAXLOM_SCREENSHOT_DIALOG_JA");
    SetDlgItemTextA(dlg, IDC_BRUSH_WIDTH, "7");
    SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(gBrushWidth, 1.0f);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

}  // namespace
