// The option dialogs from paxlom.exe's own templates, answered as a user
// would: what each shows, what its controls switch, what OK stores and what
// Cancel leaves; the pitch dialog from the work definition's "Detail"
// button and the optimising run's dialog through the run hooks; and in
// paxlom.exe, the optimising run that the dialog's Cancel stops and its GO
// starts.
//
// With PAXLOM_SCREENSHOT_OPTIONS (English) or PAXLOM_SCREENSHOT_OPTIONS_JA
// (Japanese) set to a folder, the display with each dialog open is written
// there as a BMP, to look at.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../../resources/option_dialog_ids.h"
#include "../../resources/resource.h"
#include "../../resources/work_dialog_ids.h"
#include "../../resources/edit_dialog_ids.h"
#include "../../resources/color_dialog_ids.h"
#include "../../resources/offset_dialog_ids.h"
#include "app/color_dialogs.h"
#include "app/edit_dialogs.h"
#include "app/menus.h"
#include "app/offset_dialogs.h"
#include "app/option_dialogs.h"
#include "app/startup.h"
#include "app/version_dialog.h"
#include "app/work_dialogs.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "mainwnd/run_driver.h"
#include "mainwnd/run_hooks_win.h"
#include "port/port.h"
#include "screen_test_support.h"
#include "test_support.h"
#include "win/program_support.h"
#include "win/shop_support.h"
#include "work/snapshot.h"
#include "work/work_grid.h"

namespace {

// One step of a script: the dialog it is for (by a control only that dialog
// has; 0: any) and what it does there.
struct Step {
  int control;
  std::function<void(HWND)> act;
};
std::vector<Step> sSteps;
size_t sNextStep;

BOOL CALLBACK FindActiveDialog(HWND w, LPARAM found) {
  char name[16] = "";
  GetClassNameA(w, name, sizeof name);
  if (strcmp(name, "#32770") == 0 && IsWindowVisible(w) && IsWindowEnabled(w)) {
    *(HWND *)found = w;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK DriveDialogs(HWND, UINT, UINT_PTR timer, DWORD) {
  if (sNextStep >= sSteps.size()) {
    KillTimer(nullptr, timer);
    return;
  }
  HWND dlg = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindActiveDialog, (LPARAM)&dlg);
  if (!dlg) return;
  const Step &step = sSteps[sNextStep];
  if (step.control && !GetDlgItem(dlg, step.control)) return;
  sNextStep++;
  step.act(dlg);
}

std::string Text(HWND dlg, int id) {
  char text[300] = "";
  GetDlgItemTextA(dlg, id, text, sizeof text);
  return text;
}
bool Enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != FALSE; }
bool Checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
void Click(HWND dlg, int id) { SendMessageA(GetDlgItem(dlg, id), BM_CLICK, 0, 0); }
void Type(HWND dlg, int id, const char *text) { SetDlgItemTextA(dlg, id, text); }
void Press(HWND dlg, int id) { PostMessageA(dlg, WM_COMMAND, id, 0); }

void Screenshot(HWND dlg, const char *name) {
  const char *folder = getenv(gEnglishUi ? "PAXLOM_SCREENSHOT_OPTIONS" : "PAXLOM_SCREENSHOT_OPTIONS_JA");
  if (!folder) return;
  RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  WriteBmp((std::string(folder) + "\\" + name + ".bmp").c_str(), GrabPixels(nullptr, w, h), w, h);
}

// The texts of labels, buttons and group headers that are wider than their
// control (each is one line high): what the user would see cut off.
std::vector<std::string> ClippedTexts(HWND dlg) {
  std::vector<std::string> clipped;
  HDC dc = GetDC(dlg);
  HGDIOBJ oldFont = SelectObject(dc, (HFONT)SendMessageA(dlg, WM_GETFONT, 0, 0));
  const int box = GetSystemMetrics(SM_CXMENUCHECK) + 4;  // the radio or check mark and its gap
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char kind[32] = "", text[256] = "";
    GetClassNameA(c, kind, sizeof kind);
    GetWindowTextA(c, text, sizeof text);
    std::string shown;  // without the mnemonic marks
    for (const char *t = text; *t; t++) {
      if (*t == '&' && t[1]) t++;
      shown += *t;
    }
    if (shown.empty()) continue;
    const LONG style = GetWindowLongA(c, GWL_STYLE);
    RECT r;
    GetClientRect(c, &r);
    int room;
    if (_stricmp(kind, "Static") == 0) {
      if ((style & SS_TYPEMASK) > SS_RIGHT) continue;
      room = r.right;
    } else if (_stricmp(kind, "Button") == 0) {
      const LONG type = style & BS_TYPEMASK;
      if (type == BS_GROUPBOX)
        room = r.right - 16;
      else if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
        room = r.right - 4;
      else
        room = r.right - box;
    } else {
      continue;
    }
    SIZE size = {};
    GetTextExtentPoint32A(dc, shown.c_str(), (int)shown.size(), &size);
    if (size.cx > room) clipped.push_back(shown);
  }
  SelectObject(dc, oldFont);
  ReleaseDC(dlg, dc);
  return clipped;
}

// The caption and the control texts still in Japanese (any byte above ASCII).
std::vector<std::string> JapaneseTexts(HWND dlg) {
  std::vector<std::string> found;
  for (HWND w = dlg; w; w = w == dlg ? GetWindow(dlg, GW_CHILD) : GetWindow(w, GW_HWNDNEXT)) {
    char kind[32] = "", text[256] = "";
    GetClassNameA(w, kind, sizeof kind);
    const LONG type = GetWindowLongA(w, GWL_STYLE) & SS_TYPEMASK;
    if (_stricmp(kind, "Static") == 0 && (type == SS_ICON || type == SS_BITMAP)) continue;  // a picture's id
    GetWindowTextA(w, text, sizeof text);
    for (const char *t = text; *t; t++) {
      if ((unsigned char)*t >= 0x80) {
        found.push_back(text);
        break;
      }
    }
  }
  return found;
}

std::string Joined(const std::vector<std::string> &texts) {
  std::string all;
  for (const std::string &t : texts) all += "[" + t + "] ";
  return all;
}

class OptionDialogWin : public ::testing::Test {
 protected:
  HMODULE exe_ = nullptr;
  void SetUp() override {
    ResetControllerState();
    ResetDefineSettingsState();
    ResetSettingsState();
    ResetWorkGridState();
    exe_ = LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe_, nullptr);
    gInstance = exe_;
    SetMessageBoxRecording(1);
    ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    gInstance = nullptr;
    if (exe_) FreeLibrary(exe_);
    ClearRecordedMessageBoxes();
    SetMessageBoxRecording(0);
    gEnglishUi = 0;
    ResetControllerState();
    ResetDefineSettingsState();
    ResetSettingsState();
    ResetWorkGridState();
  }
  // Runs the script over the dialogs that open while call runs.
  template <typename Call>
  int Drive(std::vector<Step> steps, Call call) {
    sSteps = std::move(steps);
    sNextStep = 0;
    SetTimer(nullptr, 0, 50, DriveDialogs);
    const int result = call();
    EXPECT_EQ(sNextStep, sSteps.size()) << "steps left undone";
    return result;
  }
  int Run(int32_t dialogId, std::vector<Step> steps) {
    return Drive(std::move(steps), [dialogId] { return RunOptionDialog(nullptr, dialogId); });
  }
};

TEST_F(OptionDialogWin, PitchWarningKeepsTheDialogAndCancelKeepsAllButTheSwitches) {
  gWorkPitchSetting = 0.5;
  gAutoPitchCells = 4000;
  gMinWorkPitch = 0.05;
  gMovePitch = 0.3;
  gMovePitchFactor = 0.5;
  gWorkPitchAuto = 0;
  gMovePitchAuto = 1;
  const int result = Run(DLG_PITCH, {{0, [](HWND dlg) {
                                        EXPECT_TRUE(GetWindowLongA(dlg, GWL_EXSTYLE) & WS_EX_TOPMOST);
                                        EXPECT_EQ(Text(dlg, IDC_PITCH_WORK), "0.500");
                                        EXPECT_EQ(Text(dlg, IDC_PITCH_AUTO_CELLS), "      4000");
                                        EXPECT_EQ(Text(dlg, IDC_PITCH_MIN), "0.050");
                                        EXPECT_EQ(Text(dlg, IDC_PITCH_MOVE_FACTOR), "0.500");
                                        // automatic: 0.5 x 0.5
                                        EXPECT_EQ(Text(dlg, IDC_PITCH_MOVE), "0.250");
                                        EXPECT_TRUE(Enabled(dlg, IDC_PITCH_WORK));
                                        EXPECT_FALSE(Enabled(dlg, IDC_PITCH_AUTO_CELLS));
                                        EXPECT_FALSE(Enabled(dlg, IDC_PITCH_MIN));
                                        EXPECT_FALSE(Enabled(dlg, IDC_PITCH_MOVE));
                                        EXPECT_TRUE(Enabled(dlg, IDC_PITCH_MOVE_FACTOR));
                                        EXPECT_EQ(Text(dlg, IDC_PITCH_NOTE_WORK), "");
                                        EXPECT_EQ(Text(dlg, IDC_PITCH_NOTE_BOTH), "");

                                        Type(dlg, IDC_PITCH_WORK, "0.8");
                                        EXPECT_EQ(Text(dlg, IDC_PITCH_MOVE), "0.400");
                                        Type(dlg, IDC_PITCH_MOVE_FACTOR, "2");
                                        EXPECT_EQ(Text(dlg, IDC_PITCH_MOVE), "1.600");

                                        Click(dlg, IDC_PITCH_WORK_AUTO);
                                        EXPECT_EQ(gWorkPitchAuto, 1);  // at once
                                        EXPECT_FALSE(Enabled(dlg, IDC_PITCH_WORK));
                                        EXPECT_TRUE(Enabled(dlg, IDC_PITCH_AUTO_CELLS));
                                        EXPECT_TRUE(Enabled(dlg, IDC_PITCH_MIN));
                                        EXPECT_EQ(Text(dlg, IDC_PITCH_NOTE_WORK), "(仮)");
                                        EXPECT_EQ(Text(dlg, IDC_PITCH_NOTE_BOTH), "(仮)");
                                        Screenshot(dlg, "pitch");

                                        Type(dlg, IDC_PITCH_WORK, "0");
                                        SendMessageA(dlg, WM_COMMAND, IDOK, 0);
                                        EXPECT_TRUE(IsWindow(dlg));
                                        ASSERT_EQ(CountRecordedMessageBoxes(), 1);
                                        EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "警告");
                                        EXPECT_EQ(gWorkPitchSetting, 0.5);

                                        Click(dlg, IDC_PITCH_MOVE_AUTO);
                                        EXPECT_EQ(gMovePitchAuto, 0);
                                        EXPECT_TRUE(Enabled(dlg, IDC_PITCH_MOVE));
                                        EXPECT_EQ(Text(dlg, IDC_PITCH_NOTE_BOTH), "");
                                        Press(dlg, IDCANCEL);
                                      }}});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(gWorkPitchSetting, 0.5);
  EXPECT_EQ(gAutoPitchCells, 4000);
  EXPECT_EQ(gMinWorkPitch, 0.05);
  EXPECT_EQ(gMovePitch, 0.3);
  EXPECT_EQ(gMovePitchFactor, 0.5);
  EXPECT_EQ(gWorkPitchAuto, 1);
  EXPECT_EQ(gMovePitchAuto, 0);
}

TEST_F(OptionDialogWin, PitchOkStoresTheFiveFields) {
  gEnglishUi = 1;
  gWorkPitchAuto = gMovePitchAuto = 0;
  const int result = Run(DLG_PITCH, {{0, [](HWND dlg) {
                                        char caption[64] = "";
                                        GetWindowTextA(dlg, caption, sizeof caption);
                                        EXPECT_STREQ(caption, "Setting of Pitch");
                                        EXPECT_EQ(Text(dlg, IDC_PITCH_FACTOR_LABEL), "( Rate per Work Pitch(&R) :");
                                        EXPECT_EQ(Text(dlg, IDC_PITCH_NOTE_WORK), "");
                                        Screenshot(dlg, "pitch");
                                        Type(dlg, IDC_PITCH_WORK, "0.125");
                                        Type(dlg, IDC_PITCH_AUTO_CELLS, "250000");
                                        Type(dlg, IDC_PITCH_MIN, "0.01");
                                        Type(dlg, IDC_PITCH_MOVE, "0");  // not below 0: accepted
                                        Type(dlg, IDC_PITCH_MOVE_FACTOR, "1.5");
                                        Press(dlg, IDOK);
                                      }}});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  EXPECT_EQ(gWorkPitchSetting, 0.125);
  EXPECT_EQ(gAutoPitchCells, 250000);
  EXPECT_EQ(gMinWorkPitch, 0.01);
  EXPECT_EQ(gMovePitch, 0.0);
  EXPECT_EQ(gMovePitchFactor, 1.5);
}

// A cell budget past what the count holds is the largest it holds, not a
// number of the other sign.
TEST_F(OptionDialogWin, PitchCellBudgetPastItsRangeIsTheLargest) {
  gWorkPitchAuto = 1;
  struct Case {
    const char *typed;
    int32_t stored;
  } cases[] = {{"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}, {"30000.9", 30000}};
  for (const Case &c : cases) {
    const char *typed = c.typed;
    gAutoPitchCells = 20000;
    const int result = Run(DLG_PITCH, {{0, [typed](HWND dlg) {
                                          Type(dlg, IDC_PITCH_AUTO_CELLS, typed);
                                          Press(dlg, IDOK);
                                        }}});
    EXPECT_EQ(result, 1) << typed;
    EXPECT_EQ(gAutoPitchCells, c.stored) << typed;
  }
}

// A careless 1e30 stored by OK once comes back with the next opening: the
// field shows a number that reads as 1e30, not its first 24 digits (1e23),
// so OK without a change keeps it.
TEST_F(OptionDialogWin, PitchesTooLongForTheirFieldsAreKeptByAnUntouchedOk) {
  gWorkPitchAuto = gMovePitchAuto = 0;
  gWorkPitchSetting = 1e30;
  gMovePitch = 1e25;
  const int result = Run(DLG_PITCH, {{0, [](HWND dlg) { Press(dlg, IDOK); }}});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(gWorkPitchSetting, 1e30);
  EXPECT_EQ(gMovePitch, 1e25);
}

// Settings with more decimals than their fields show (a pitch of 1/16 mm
// shows as 0.062, a zoom rate of 1.125 as 1.12) are kept by an OK that
// changed nothing; a field typed over is taken as typed.
TEST_F(OptionDialogWin, ValuesFinerThanTheirFieldsAreKeptByAnUntouchedOk) {
  gWorkPitchAuto = gMovePitchAuto = 0;
  gWorkPitchSetting = 0.0625;
  gMinWorkPitch = 0.0005;
  gMovePitch = 0.03125;
  gMovePitchFactor = 0.0625;
  EXPECT_EQ(Run(DLG_PITCH, {{0,
                             [](HWND dlg) {
                               EXPECT_EQ(Text(dlg, IDC_PITCH_WORK), "0.062");
                               EXPECT_EQ(Text(dlg, IDC_PITCH_MIN), "0.001");
                               Press(dlg, IDOK);
                             }}}),
            1);
  EXPECT_EQ(gWorkPitchSetting, 0.0625);
  EXPECT_EQ(gMinWorkPitch, 0.0005);
  EXPECT_EQ(gMovePitch, 0.03125);
  EXPECT_EQ(gMovePitchFactor, 0.0625);

  gExpandRate = 1.125f;
  EXPECT_EQ(Run(DLG_EXPAND_RATE, {{0,
                                   [](HWND dlg) {
                                     EXPECT_EQ(Text(dlg, IDC_EXPAND_RATE), "1.12");
                                     Press(dlg, IDOK);
                                   }}}),
            1);
  EXPECT_EQ(gExpandRate, 1.125f);

  gEscapeHeight = 2.0625f;
  gOptNcMode = 1;  // the escape height is enabled
  EXPECT_EQ(Run(DLG_OPTIMIZE_NC, {{0, [](HWND dlg) { Press(dlg, IDOK); }}}), 1);
  EXPECT_EQ(gEscapeHeight, 2.0625f);

  // The work definition's own pitch field, left as shown and typed over.
  gWorkState = WORK_STATE_EMPTY;
  for (const char *typed : {"", "0.07"}) {
    gWorkPitchSetting = 0.0625;
    for (int a = 0; a < 3; a++) {
      gWorkBoxMin[a] = 0.0;
      gWorkBoxMax[a] = 5.0;
    }
    const std::string text = typed;
    EXPECT_EQ(Drive({{IDC_PITCH_DETAIL,
                      [text](HWND dlg) {
                        EXPECT_EQ(Text(dlg, IDC_WORK_PITCH), "0.062");
                        if (!text.empty()) Type(dlg, IDC_WORK_PITCH, text.c_str());
                        Press(dlg, IDOK);
                      }}},
                    [] { return ShowDefineWorkByTwoPointsDialog(nullptr); }),
              1)
        << typed;
    EXPECT_EQ(gWorkPitchSetting, text.empty() ? 0.0625 : 0.07) << typed;
  }
}

TEST_F(OptionDialogWin, OptimizeNoChoicesGreyEachOtherAndOkStoresTheWorkingValues) {
  gEnglishUi = 1;
  gOptCutMode = 1;
  gOptAirCutMode = 0;
  gCutDataMode = 1;
  gOptNcMode = 1;
  gCutDataNameAuto = gOptNcNameAuto = 0;
  gEscapeHeight = 5.0f;
  const int result = Run(DLG_OPTIMIZE_NC, {{0, [](HWND dlg) {
                                             EXPECT_TRUE(GetWindowLongA(dlg, GWL_EXSTYLE) & WS_EX_TOPMOST);
                                             EXPECT_EQ(Text(dlg, IDOK), "GO(&G)");
                                             EXPECT_EQ(Text(dlg, IDC_OPT_AIR_BOX), "Aircut Path");
                                             EXPECT_TRUE(Checked(dlg, IDC_OPT_CUT_FEED));
                                             EXPECT_TRUE(Checked(dlg, IDC_OPT_AIR_NONE));
                                             EXPECT_TRUE(Checked(dlg, IDC_OPT_DATA_TEXT));
                                             EXPECT_TRUE(Checked(dlg, IDC_OPT_NC_OUTPUT));
                                             EXPECT_EQ(Text(dlg, IDC_OPT_ESCAPE_HEIGHT), "   5.000");
                                             EXPECT_EQ(Text(dlg, IDC_OPT_DATA_NAME), "CUTDATA.TXT");
                                             EXPECT_EQ(Text(dlg, IDC_OPT_NC_NAME), "OPTNC.NC");
                                             Screenshot(dlg, "optimize");

                                             Click(dlg, IDC_OPT_NC_NONE);
                                             EXPECT_FALSE(Enabled(dlg, IDC_OPT_DATA_NONE));
                                             for (int id : {IDC_OPT_CUT_NONE, IDC_OPT_CUT_ESCAPE, IDC_OPT_AIR_ESCAPE,
                                                            IDC_OPT_AIR_MACHINE_F, IDC_OPT_ESCAPE_HEIGHT,
                                                            IDC_OPT_ESCAPE_LABEL, IDC_OPT_NC_NAME, IDC_OPT_NC_AUTO_NAME})
                                               EXPECT_FALSE(Enabled(dlg, id)) << id;
                                             EXPECT_TRUE(Enabled(dlg, IDC_OPT_DATA_NAME));
                                             Screenshot(dlg, "optimize_nc_none");

                                             Click(dlg, IDC_OPT_DATA_BINARY);
                                             EXPECT_EQ(Text(dlg, IDC_OPT_DATA_NAME), "CUTDATA.BIN");
                                             Click(dlg, IDC_OPT_NC_OUTPUT_OPEN);
                                             EXPECT_TRUE(Enabled(dlg, IDC_OPT_DATA_NONE));
                                             EXPECT_TRUE(Enabled(dlg, IDC_OPT_AIR_MAX_F));
                                             Click(dlg, IDC_OPT_AIR_MAX_F);
                                             Click(dlg, IDC_OPT_DATA_NONE);
                                             EXPECT_FALSE(Enabled(dlg, IDC_OPT_NC_NONE));
                                             EXPECT_FALSE(Enabled(dlg, IDC_OPT_DATA_NAME));
                                             EXPECT_FALSE(Enabled(dlg, IDC_OPT_DATA_AUTO_NAME));
                                             // one button per group
                                             EXPECT_TRUE(Checked(dlg, IDC_OPT_DATA_NONE));
                                             EXPECT_FALSE(Checked(dlg, IDC_OPT_DATA_BINARY));
                                             EXPECT_TRUE(Checked(dlg, IDC_OPT_AIR_MAX_F));
                                             EXPECT_FALSE(Checked(dlg, IDC_OPT_AIR_NONE));
                                             Type(dlg, IDC_OPT_ESCAPE_HEIGHT, "7.5");
                                             Press(dlg, IDOK);
                                           }}});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(gOptCutMode, 1);
  EXPECT_EQ(gOptAirCutMode, 2);
  EXPECT_EQ(gCutDataMode, 0);
  EXPECT_EQ(gOptNcMode, 2);
  EXPECT_EQ(gEscapeHeight, 7.5f);
}

TEST_F(OptionDialogWin, OptimizeCancelStoresNothing) {
  gCutDataMode = 0;
  gOptNcMode = 1;
  gOptNcNameAuto = 0;
  const int result = Run(DLG_OPTIMIZE_NC, {{0, [](HWND dlg) {
                                             // the stored kinds enable at the start
                                             EXPECT_FALSE(Enabled(dlg, IDC_OPT_NC_NONE));
                                             EXPECT_TRUE(Enabled(dlg, IDC_OPT_DATA_NONE));
                                             Screenshot(dlg, "optimize");
                                             Click(dlg, IDC_OPT_DATA_TEXT_OPEN);
                                             Click(dlg, IDC_OPT_NC_AUTO_NAME);
                                             Press(dlg, IDCANCEL);
                                           }}});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(gCutDataMode, 0);
  EXPECT_EQ(gOptNcNameAuto, 0);
}

TEST_F(OptionDialogWin, BlockSkipSwitchesTheFlagWithItsBoxes) {
  gBlockSkipSwitches[0] = 1;
  const int ticked = Run(DLG_BLOCK_SKIP, {{0, [](HWND dlg) {
                                            for (int id = IDC_SKIP_1; id <= IDC_SKIP_9; id++)
                                              EXPECT_FALSE(Checked(dlg, id)) << id;
                                            Click(dlg, IDC_SKIP_1 + 4);  // "/5"
                                            Press(dlg, IDOK);
                                          }}});
  EXPECT_EQ(ticked, 1);
  EXPECT_EQ(gBlockSkipSwitches[5], 1);
  EXPECT_EQ(gBlockSkipSwitches[0], 1);
  EXPECT_EQ(gBlockSkipOn, 1);

  const int cancelled = Run(DLG_BLOCK_SKIP, {{0, [](HWND dlg) {
                                               EXPECT_TRUE(Checked(dlg, IDC_SKIP_1 + 4));
                                               Click(dlg, IDC_SKIP_1 + 4);
                                               Press(dlg, IDCANCEL);
                                             }}});
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(gBlockSkipOn, 1);

  gEnglishUi = 1;
  const int unticked = Run(DLG_BLOCK_SKIP, {{0, [](HWND dlg) {
                                              Screenshot(dlg, "block_skip");
                                              Click(dlg, IDC_SKIP_1 + 4);
                                              Press(dlg, IDOK);
                                            }}});
  EXPECT_EQ(unticked, 1);
  EXPECT_EQ(gBlockSkipSwitches[5], 0);
  EXPECT_EQ(gBlockSkipOn, 0);
}

TEST_F(OptionDialogWin, ResizeZoomAndStartUpStoreOnOkOnly) {
  gEnglishUi = 1;
  gFitOnResize = 0;
  gExpandRate = 5.0f;
  gSaveDisplay = 1;
  gShowCommandMenu = 0;
  gSaveBackground = 1;
  gSaveToolColors = 0;
  for (int ok = 0; ok <= 1; ok++) {
    const int button = ok ? IDOK : IDCANCEL;
    EXPECT_EQ(Run(DLG_AUTO_RESIZE, {{0, [button](HWND dlg) {
                                       EXPECT_TRUE(Checked(dlg, IDC_RESIZE_NO));
                                       EXPECT_EQ(Text(dlg, IDC_RESIZE_YES), "Yes(&Y)");
                                       Screenshot(dlg, "resize");
                                       Click(dlg, IDC_RESIZE_YES);
                                       Press(dlg, button);
                                     }}}),
              ok);
    EXPECT_EQ(Run(DLG_EXPAND_RATE, {{0, [button](HWND dlg) {
                                       EXPECT_EQ(Text(dlg, IDC_EXPAND_RATE), "5.00");
                                       Screenshot(dlg, "expand_rate");
                                       Type(dlg, IDC_EXPAND_RATE, "2.5");
                                       Press(dlg, button);
                                     }}}),
              ok);
    EXPECT_EQ(Run(DLG_STARTUP_STATE, {{0, [button](HWND dlg) {
                                         EXPECT_TRUE(Checked(dlg, IDC_START_POSITION));
                                         EXPECT_FALSE(Checked(dlg, IDC_START_COMMAND_MENU));
                                         EXPECT_EQ(Text(dlg, IDC_START_COLOR_BOX), "Save Color");
                                         Screenshot(dlg, "startup");
                                         Click(dlg, IDC_START_COMMAND_MENU);
                                         Click(dlg, IDC_START_BACKGROUND);
                                         Press(dlg, button);
                                       }}}),
              ok);
    EXPECT_EQ(gFitOnResize, ok);
    EXPECT_EQ(gExpandRate, ok ? 2.5f : 5.0f);
    EXPECT_EQ(gShowCommandMenu, ok);
    EXPECT_EQ(gSaveBackground, ok ? 0 : 1);
    EXPECT_EQ(gSaveDisplay, 1);
    EXPECT_EQ(gSaveToolColors, 0);
  }
}

TEST_F(OptionDialogWin, RemovedVolumeIsTopmostInCubicMetres) {
  gEnglishUi = 1;
  gVolumeUnitM3 = 1;
  gVolumeDifference = 2.5e9;
  const int result = Drive({{0,
                             [](HWND dlg) {
                               EXPECT_TRUE(GetWindowLongA(dlg, GWL_EXSTYLE) & WS_EX_TOPMOST);
                               EXPECT_EQ(Text(dlg, IDC_VOL_TEXT), "2.500000 (Cubic m)");
                               Press(dlg, IDOK);
                             }}},
                           [] { return RunEditDialog(nullptr, DLG_REMOVED_VOLUME); });
  EXPECT_EQ(result, 1);
}

TEST_F(OptionDialogWin, DetailButtonOpensThePitchDialogAndTheEmptyWorkTakesIt) {
  gWorkPitchSetting = 0.5;
  gWorkPitch = 0.5;
  gWorkPitchAuto = gMovePitchAuto = 0;
  gWorkState = WORK_STATE_EMPTY;
  const int result = Drive({{IDC_PITCH_DETAIL, [](HWND dlg) { Press(dlg, IDC_PITCH_DETAIL); }},
                            {IDC_PITCH_MOVE_AUTO,
                             [](HWND dlg) {
                               EXPECT_EQ(Text(dlg, IDC_PITCH_WORK), "0.500");
                               Type(dlg, IDC_PITCH_WORK, "0.2");
                               Press(dlg, IDOK);
                             }},
                            {IDC_PITCH_DETAIL,
                             [](HWND dlg) {
                               EXPECT_EQ(Text(dlg, IDC_WORK_PITCH), "0.200");
                               Press(dlg, IDCANCEL);
                             }}},
                           [] { return ShowDefineWorkByTwoPointsDialog(nullptr); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(gWorkPitchSetting, 0.2);
  EXPECT_EQ(gWorkPitch, 0.2);
  EXPECT_DOUBLE_EQ(gCellArea, 0.04);
}

TEST_F(OptionDialogWin, WorkDefinitionTextsFitTheirControlsInBothLanguages) {
  gSpecifiedPoint[0] = -1000.0;
  gSpecifiedPoint[1] = -1000.0;
  gSpecifiedPoint[2] = 1000.0;
  for (int english = 0; english <= 1; english++) {
    SCOPED_TRACE(english ? "English" : "Japanese");
    gEnglishUi = english;
    auto check = [](HWND dlg) {
      EXPECT_EQ(Joined(ClippedTexts(dlg)), "");
      Press(dlg, IDCANCEL);
    };
    Drive({{IDC_MIN_X, check}}, [] { return ShowDefineWorkByTwoPointsDialog(nullptr); });
    Drive({{IDC_X_SIZE, check}}, [] { return ShowDefineWorkByOriginDialog(nullptr); });
  }
}

BOOL CALLBACK CollectDialogId(HMODULE, LPCSTR, LPSTR name, LONG_PTR ids) {
  if (IS_INTRESOURCE(name)) ((std::vector<int> *)ids)->push_back((int)(uintptr_t)name);
  return TRUE;
}
INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST_F(OptionDialogWin, JapaneseTemplateTextsFitTheirControls) {
  std::vector<int> ids;
  EnumResourceNamesA(exe_, RT_DIALOG, CollectDialogId, (LONG_PTR)&ids);
  ASSERT_FALSE(ids.empty());
  for (int id : ids) {
    HWND dlg = CreateDialogParamA(exe_, MAKEINTRESOURCEA(id), nullptr, PlainDialogProc, 0);
    ASSERT_NE(dlg, nullptr) << id;
    EXPECT_EQ(Joined(ClippedTexts(dlg)), "") << "dialog " << id;
    DestroyWindow(dlg);
  }
}

TEST_F(OptionDialogWin, EnglishTextsFitTheirControls) {
  gEnglishUi = 1;
  auto check = [](HWND dlg) {
    char caption[100] = "";
    GetWindowTextA(dlg, caption, sizeof caption);
    EXPECT_EQ(Joined(ClippedTexts(dlg)), "") << caption;
    EXPECT_EQ(Joined(JapaneseTexts(dlg)), "") << caption;
    Press(dlg, IDCANCEL);
  };
  for (int id : {DLG_AUTO_RESIZE, DLG_PITCH, DLG_EXPAND_RATE, DLG_STARTUP_STATE, DLG_OPTIMIZE_NC, DLG_BLOCK_SKIP}) {
    SCOPED_TRACE(id);
    Run(id, {{0, check}});
  }
  for (int id : {DLG_OFFSET_WORK, DLG_XYZ_CUT, DLG_CLEAR_PEN_COLOR, DLG_REMOVED_VOLUME, DLG_ROTATE_MIRROR, DLG_MOVE_WORK,
                 DLG_DIFFERENCE_PAINT, DLG_EMPHASIS_COLOR, DLG_THIN_WORK}) {
    SCOPED_TRACE(id);
    Drive({{0, check}}, [id] { return RunEditDialog(nullptr, id); });
  }
  Drive({{0, check}}, [] {
    double point[3] = {0, 0, 0};
    return ShowControlPointDialog(nullptr, point);
  });
  Drive({{0, check}}, [] { return ShowRotaryTiltDialog(nullptr, 1); });
  Drive({{0, check}}, [] { return ShowReverseSettingDialog(nullptr, 1); });
  Drive({{0, check}}, [] { return ShowMergeWorkDialog(nullptr); });
  for (int id : {IDD_COLOR_SETTINGS, IDD_DISCOLORATION}) {
    SCOPED_TRACE(id);
    Drive({{0, check}}, [id] { return RunColorDialog(nullptr, id); });
  }
  for (int kind = 0; kind <= 1; kind++) {
    gOffsetTableKind = kind;
    Drive({{0, check}}, [] { return RunOffsetDialog(nullptr, IDD_TOOL_OFFSETS); });
  }
  Drive({{0, check}}, [] { return RunOffsetDialog(nullptr, IDD_WORK_COORDINATES); });
  gWheelMode = 2;  // without a wheel the resource's "（No Wheel）" stays in either language
  Drive({{0, check}}, [] {
    ShowVersionDialog(nullptr);
    return 0;
  });
  gWheelMode = 0;
}

TEST_F(OptionDialogWin, OptimisingRunAsksWithTheOptimisationDialog) {
  InstallRunHooks(nullptr);
  ASSERT_NE(gRunHooks.askOptimizeOptions, nullptr);
  gOptNcMode = 1;
  for (int ok = 0; ok <= 1; ok++) {
    const int result = Drive({{IDC_OPT_NC_NONE,
                               [ok](HWND dlg) {
                                 Click(dlg, IDC_OPT_NC_OUTPUT_OPEN);
                                 Press(dlg, ok ? IDOK : IDCANCEL);
                               }}},
                             [] { return gRunHooks.askOptimizeOptions(); });
    EXPECT_EQ(result, ok);
    EXPECT_EQ(gOptNcMode, ok ? 2 : 1);
  }
  gRunHooks = RunHooks{};
}

// paxlom.exe with a block and a short program: the optimising run asks
// first; Cancel runs nothing, GO with the optimised NC output writes it.
class OptimizeRunProgram : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ASSERT_TRUE(CopyExampleShop(folder_));
    // No compute check: its list would open in a viewer at the run's end.
    std::string ini = ReadWholeFile(Path("paxlom.ini"));
    const size_t at = ini.find("HEIGHT CHECK=OUTPUT");
    ASSERT_NE(at, std::string::npos);
    ASSERT_TRUE(WriteWholeFile(Path("paxlom.ini"), ini.replace(at, 19, "HEIGHT CHECK=NO")));
    ASSERT_TRUE(WriteWholeFile(Path("groove.nc"), "G90G17G54\nT02M06\nM03S3000\nG00X10.Y10.Z5.\nG01Z-1.F300.\nX50.\nG00Z5.\nM30\n"));
  }
  void TearDown() override {
    if (main_) PostMessageA(main_, WM_CLOSE, 0, 0);
    if (pi_.hProcess) {
      WaitForSingleObject(pi_.hProcess, 10000);
      CloseHandle(pi_.hThread);
      ProcessGuard guard = {pi_.hProcess};
    }
    ScratchFolderTest::TearDown();
  }
  // The dialog by its caption (the command palette is a dialog window of the
  // program too), once it is shown: only then has it filled its fields.
  HWND AskForRun() {
    PostMessageA(main_, WM_COMMAND, IDM_RUN_OPTIMIZE, 0);
    for (int waited = 0; waited < 20000; waited += 50) {
      HWND w = FindProcessWindowTitled(pi_.dwProcessId, "NCデータ最適化");
      if (w && IsWindowVisible(w)) return w;
      Sleep(50);
    }
    return nullptr;
  }
  static bool WaitGone(HWND w) {
    for (int waited = 0; waited < 20000 && IsWindow(w); waited += 50) Sleep(50);
    return !IsWindow(w);
  }
  bool WaitForFile(const std::string &path) {
    for (int waited = 0; waited < 30000; waited += 100) {
      if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
      Sleep(100);
    }
    return false;
  }
  PROCESS_INFORMATION pi_ = {};
  HWND main_ = nullptr;
};

TEST_F(OptimizeRunProgram, CancelRunsNothingAndGoWritesTheOptimisedProgram) {
  ASSERT_TRUE(StartProgram(ProgramPath(), "\"" + ProgramPath() + "\" -D (60,40,-200,0,0,-220) groove.nc", folder_, &pi_));
  main_ = WaitForWindow("PAXLOM2000", pi_.dwProcessId, 30000);
  ASSERT_NE(main_, nullptr);
  Sleep(1000);  // the block is made

  HWND dialog = AskForRun();
  ASSERT_NE(dialog, nullptr);
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitGone(dialog));
  Sleep(1500);
  EXPECT_EQ(GetFileAttributesA(Path("OPTNC.NC").c_str()), INVALID_FILE_ATTRIBUTES);

  dialog = AskForRun();
  ASSERT_NE(dialog, nullptr);
  if (Checked(dialog, IDC_OPT_NC_AUTO_NAME)) Click(dialog, IDC_OPT_NC_AUTO_NAME);
  Click(dialog, IDC_OPT_NC_OUTPUT);
  EXPECT_EQ(Text(dialog, IDC_OPT_NC_NAME), "OPTNC.NC");
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitGone(dialog));
  EXPECT_TRUE(WaitForFile(Path("OPTNC.NC")));
}

}  // namespace
