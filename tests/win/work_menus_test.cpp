// The work menus of paxlom.exe driven as a user would: the menu command is
// posted to the main window, the dialog that opens is filled in and
// confirmed, and what the program leaves is read back: the settings file
// (the control-point mode at once, the work box at exit), the window title
// (the loaded file) and the message box of a refused definition.
//
// With PAXLOM_SCREENSHOT_WORKDEF set to a path, the display with the
// two-point dialog is written there as a BMP, and the display with the
// block it defined to the same path with ".block.bmp" appended, to look at;
// with PAXLOM_SCREENSHOT_SAVE, the display with the work save dialog.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../../resources/resource.h"
#include "../../resources/work_dialog_ids.h"
#include "screen_test_support.h"
#include "test_support.h"
#include "win/program_support.h"
#include "win/small_shop_support.h"
#include "work/dmf.h"
#include "work/work_grid.h"
#include "../work/grid_test_support.h"

namespace {

std::string TextOf(HWND window) {
  char text[512] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// A control's text in another process (WM_GETTEXT is carried across).
std::string ControlText(HWND control) {
  char text[512] = "";
  SendMessageA(control, WM_GETTEXT, sizeof text, (LPARAM)text);
  return text;
}

class WorkMenusTest : public SmallShopProgramTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    WriteSmallShop("[DMFdata]\nINITIAL SIZE=(0,0,0,4,4,2)\n"
                   "[Define]\nPITCH(WORK)=1.0\nPITCH(MOVE)=1.0\nPROGRESS BAR=OFF\nSOUND=OFF\n");
  }

  void Start() {
    std::string exe = ProgramPath(), command = "\"" + exe + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    ASSERT_TRUE(CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder_.c_str(), &si,
                               &pi_));
    main_ = WaitForWindow("PAXLOM2000", pi_.dwProcessId, 60000);
    ASSERT_NE(main_, nullptr);
  }

  // A dialog of the program that holds the control; null after the limit.
  HWND WaitForDialog(int controlId, int timeoutMs = 20000) {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
      HWND w = nullptr;
      while ((w = FindWindowExA(nullptr, w, "#32770", nullptr)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pi_.dwProcessId && IsWindowVisible(w) && GetDlgItem(w, controlId)) return w;
      }
      Sleep(50);
    }
    return nullptr;
  }
  bool WaitGone(HWND dialog) {
    for (int waited = 0; waited < 20000; waited += 50) {
      if (!IsWindow(dialog)) return true;
      Sleep(50);
    }
    return false;
  }
  // model.dmf: 5 x 4 nodes at pitch 1, top 3, written by the test.
  void WriteModel() {
  ResetGridTestState();
  ASSERT_EQ(BuildGrid(5, 4, 1.0), 1);
  gWorkTopZ = 3;
  gWorkBaseZ = 0;
  gWorkState = WORK_STATE_EMPTY;
  ResetHeightMap();
  ClearAttributeLayers();
  ClearLineNumberLayer();
  ASSERT_EQ(SaveDmfFile(Path("model.dmf").c_str()), 1);
  ResetWorkGridState();
  }
  // The file name box of the explorer dialog.
  static HWND FileNameField(HWND dialog) {
    HWND name = GetDlgItem(dialog, 0x47C);
    return name ? name : GetDlgItem(dialog, 0x480);
  }
  void Menu(int id) { PostMessageA(main_, WM_COMMAND, (WPARAM)id, 0); }
  static void Confirm(HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); }
  void Fill(HWND dialog, const int *ids, const char *const *texts, int n) {
    for (int i = 0; i < n; i++) SendMessageA(GetDlgItem(dialog, ids[i]), WM_SETTEXT, 0, (LPARAM)texts[i]);
  }
  std::string Setting(const char *section, const char *key) {
    char value[200] = "";
    GetPrivateProfileStringA(section, key, "(none)", value, sizeof value, Path("paxlom.ini").c_str());
    return value;
  }
  // The setting once the program has written it (the command goes on after
  // its dialog has closed); "(none)" after the limit.
  std::string WaitForSetting(const char *section, const char *key) {
    std::string value = Setting(section, key);
    for (int waited = 0; waited < 20000 && value == "(none)"; waited += 50) {
      Sleep(50);
      value = Setting(section, key);
    }
    return value;
  }
  static void Shoot(const std::string &path) {
    Sleep(1500);  // let it paint
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    WriteBmp(path.c_str(), GrabPixels(nullptr, w, h), w, h);
  }
  void CloseProgram() {
    PostMessageA(main_, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(pi_.hProcess, 60000), WAIT_OBJECT_0);
  }
};

const int kCorners[] = {IDC_MIN_X, IDC_MIN_Y, IDC_MIN_Z, IDC_MAX_X, IDC_MAX_Y, IDC_MAX_Z, IDC_WORK_PITCH};

TEST_F(WorkMenusTest, TwoPointDefinitionThroughItsDialog) {
  Start();
  Menu(IDM_WORK_DEFINE_TWO_POINTS);
  HWND dialog = WaitForDialog(IDC_MIN_X);
  ASSERT_NE(dialog, nullptr);
  // The fields start at the box of the settings.
  char text[32] = "";
  GetDlgItemTextA(dialog, IDC_MAX_X, text, sizeof text);
  EXPECT_STREQ(text, "   4.000");
  const char *shot = getenv("PAXLOM_SCREENSHOT_WORKDEF");
  if (shot) Shoot(shot);
  const char *const box[] = {"0", "0", "-5", "10", "10", "20", "3"};
  Fill(dialog, kCorners, box, 7);
  SendMessageA(GetDlgItem(dialog, IDC_CP_BOX_TOP), BM_CLICK, 0, 0);
  Confirm(dialog);
  ASSERT_TRUE(WaitGone(dialog));
  EXPECT_EQ(WaitForSetting("Define", "NEW CONTROL POINT"), "BOX-TOP");
  if (shot) Shoot(std::string(shot) + ".block.bmp");

  // Equal X bounds are refused with a message; the block stays.
  Menu(IDM_WORK_DEFINE_TWO_POINTS);
  dialog = WaitForDialog(IDC_MIN_X);
  ASSERT_NE(dialog, nullptr);
  const char *const flat[] = {"5", "0", "0", "5", "10", "20", "1"};
  Fill(dialog, kCorners, flat, 7);
  Confirm(dialog);
  ASSERT_TRUE(WaitGone(dialog));
  HWND box2 = WaitForDialog(0xFFFF);  // the message box's text
  ASSERT_NE(box2, nullptr);
  EXPECT_EQ(TextOf(box2), "PAXLOM2000");
  GetDlgItemTextA(box2, 0xFFFF, text, sizeof text);
  EXPECT_EQ(std::string(text), Ansi(L"X値の最大最小が逆転しています"));
  // The box holds the window: no other command can start meanwhile.
  EXPECT_EQ(GetWindow(box2, GW_OWNER), main_);
  EXPECT_FALSE(IsWindowEnabled(main_));
  Confirm(box2);
  ASSERT_TRUE(WaitGone(box2));

  // At exit the settings keep the box of the block: 0..10 at pitch 3 has
  // 4 nodes a side, so its far sides are at 9.
  CloseProgram();
  EXPECT_EQ(Setting("DMFdata", "INITIAL SIZE"), "(0,0,-5,9,9,20)");
}

// The origin dialog places a centred block about the origin; its control
// point button edits the specified point, which is written at once, also
// when the definition is then cancelled.
TEST_F(WorkMenusTest, OriginDefinitionAndSpecifiedPointThroughTheirDialogs) {
  Start();
  Menu(IDM_WORK_DEFINE_BY_ORIGIN);
  HWND dialog = WaitForDialog(IDC_X_SIZE);
  ASSERT_NE(dialog, nullptr);
  const int fields[] = {IDC_X_SIZE, IDC_X_MARGIN_LOW, IDC_X_MARGIN_HIGH, IDC_Y_SIZE, IDC_Y_MARGIN_LOW,
                        IDC_Y_MARGIN_HIGH, IDC_Z_SIZE, IDC_Z_MARGIN_LOW, IDC_Z_MARGIN_HIGH, IDC_WORK_PITCH};
  const char *const values[] = {"200", "0", "0", "100", "0", "0", "50", "0", "0", "2"};
  Fill(dialog, fields, values, 10);
  for (int radio : {IDC_X_CENTER, IDC_Y_LOW, IDC_Z_LOW, IDC_CP_BOX_TOP})
    SendMessageA(GetDlgItem(dialog, radio), BM_CLICK, 0, 0);
  Confirm(dialog);
  ASSERT_TRUE(WaitGone(dialog));
  EXPECT_EQ(WaitForSetting("Define", "NEW CONTROL POINT"), "BOX-TOP");

  Menu(IDM_WORK_DEFINE_TWO_POINTS);
  dialog = WaitForDialog(IDC_CP_EDIT);
  ASSERT_NE(dialog, nullptr);
  // Posted: the point dialog runs its own loop inside the click.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_CP_EDIT, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDC_CP_EDIT));
  HWND point = WaitForDialog(IDC_POINT_X);
  ASSERT_NE(point, nullptr);
  const int coordinates[] = {IDC_POINT_X, IDC_POINT_Y, IDC_POINT_Z};
  const char *const typed[] = {"1.5", "-2", "80"};
  Fill(point, coordinates, typed, 3);
  Confirm(point);
  ASSERT_TRUE(WaitGone(point));
  EXPECT_EQ(WaitForSetting("Define", "SPECIFIED POINT"), "(1.500,-2.000,80.000)");
  char shown[64] = "";
  GetDlgItemTextA(dialog, IDC_CP_TEXT, shown, sizeof shown);
  EXPECT_STREQ(shown, "( 1.500, -2.000, 80.000 )");
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitGone(dialog));

  // The cancelled definition left the block: -100..100 in X about the origin.
  CloseProgram();
  EXPECT_EQ(Setting("DMFdata", "INITIAL SIZE"), "(-100,0,0,100,100,50)");
  EXPECT_EQ(Setting("DMFdata", "INITIAL SIZE2"), "(CENTER,200,0,0,FRONT,100,0,0,BOTTOM,50,0,0)");
  EXPECT_EQ(Setting("Define", "SPECIFIED POINT"), "(1.500,-2.000,80.000)");
}

TEST_F(WorkMenusTest, LoadsThroughTheOpenDialogPlainAndTilted) {
  ASSERT_NO_FATAL_FAILURE(WriteModel());

  Start();
  Menu(IDM_WORK_LOAD);
  HWND open = WaitForDialog(IDOK);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(TextOf(open), Ansi(L"被切削材定義ファイル"));
  HWND name = FileNameField(open);
  ASSERT_NE(name, nullptr);
  SendMessageA(name, WM_SETTEXT, 0, (LPARAM)Path("model.dmf").c_str());
  Confirm(open);
  ASSERT_TRUE(WaitGone(open));
  // The title names the loaded file once the window has painted.
  std::string title;
  for (int waited = 0; waited < 20000 && title.find("model.dmf") == std::string::npos; waited += 100) {
    Sleep(100);
    title = TextOf(main_);
  }
  EXPECT_NE(title.find("/model.dmf"), std::string::npos) << title;

  // Tilted: the open dialog's OK button says so, then the tilt dialog
  // offers X and Y only for a DMF.
  Menu(IDM_WORK_LOAD_TILT);
  open = WaitForDialog(IDOK);
  ASSERT_NE(open, nullptr);
  char ok[64] = "";
  for (int waited = 0; waited < 5000 && strcmp(ok, Ansi(L"これを振る").c_str()) != 0; waited += 50) {
    Sleep(50);
    GetDlgItemTextA(open, IDOK, ok, sizeof ok);
  }
  EXPECT_EQ(std::string(ok), Ansi(L"これを振る"));
  name = FileNameField(open);
  ASSERT_NE(name, nullptr);
  SendMessageA(name, WM_SETTEXT, 0, (LPARAM)Path("model.dmf").c_str());
  Confirm(open);
  ASSERT_TRUE(WaitGone(open));
  HWND tilt = WaitForDialog(IDC_TILT_ANGLE);
  ASSERT_NE(tilt, nullptr);
  EXPECT_EQ(GetDlgItem(tilt, IDC_TILT_Z), nullptr);
  EXPECT_EQ(IsDlgButtonChecked(tilt, IDC_TILT_X), BST_CHECKED);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(tilt, IDC_TILT_CENTER_X)));
  SendMessageA(GetDlgItem(tilt, IDC_TILT_ANGLE), WM_SETTEXT, 0, (LPARAM) "0");
  Confirm(tilt);
  ASSERT_TRUE(WaitGone(tilt));
  CloseProgram();
  DWORD code = 1;
  GetExitCodeProcess(pi_.hProcess, &code);
  EXPECT_EQ(code, 0u);
}

// The work save dialog proposes the loaded file's name, writes the file
// chosen and asks before it overwrites one.
TEST_F(WorkMenusTest, SavesThroughTheSaveDialog) {
  ASSERT_NO_FATAL_FAILURE(WriteModel());

  Start();
  Menu(IDM_WORK_LOAD);
  HWND open = WaitForDialog(IDOK);
  ASSERT_NE(open, nullptr);
  HWND name = FileNameField(open);
  ASSERT_NE(name, nullptr);
  SendMessageA(name, WM_SETTEXT, 0, (LPARAM)Path("model.dmf").c_str());
  Confirm(open);
  ASSERT_TRUE(WaitGone(open));

  auto saveAs = [&](const std::string &target, bool expectOverwritePrompt) {
    Menu(IDM_WORK_SAVE);
    HWND save = WaitForDialog(IDOK);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(TextOf(save), Ansi(L"形状データを保存"));
    HWND field = FileNameField(save);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(ControlText(field), "model");
    // The first type, DMF, is the one remembered.
    HWND types = GetDlgItem(save, 0x470);
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(SendMessageA(types, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(ControlText(types), Ansi(L"被切削材定義ﾌｧｲﾙ(*.DMF)"));
    const char *shot = getenv("PAXLOM_SCREENSHOT_SAVE");
    if (shot && !expectOverwritePrompt) Shoot(shot);
    SendMessageA(field, WM_SETTEXT, 0, (LPARAM)target.c_str());
    Confirm(save);
    if (expectOverwritePrompt) {
      HWND ask = nullptr;
      for (int waited = 0; waited < 20000 && !ask; waited += 50) {
        HWND w = nullptr;
        while ((w = FindWindowExA(nullptr, w, "#32770", nullptr)) != nullptr) {
          DWORD owner = 0;
          GetWindowThreadProcessId(w, &owner);
          if (owner == pi_.dwProcessId && w != save && IsWindowVisible(w) && GetDlgItem(w, IDYES)) ask = w;
        }
        if (!ask) Sleep(50);
      }
      ASSERT_NE(ask, nullptr);
      PostMessageA(ask, WM_COMMAND, IDYES, 0);
    }
    ASSERT_TRUE(WaitGone(save));
  };
  saveAs(Path("saved.dmf"), false);
  std::string written;
  for (int waited = 0; waited < 20000 && written.empty(); waited += 100) {
    Sleep(100);
    written = ReadWholeFile(Path("saved.dmf"));
  }
  // The loaded model saved unchanged.
  EXPECT_EQ(written, ReadWholeFile(Path("model.dmf")));

  ASSERT_TRUE(WriteWholeFile(Path("saved.dmf"), "old"));
  saveAs(Path("saved.dmf"), true);
  for (int waited = 0; waited < 20000 && written == "old"; waited += 100) {
    Sleep(100);
    written = ReadWholeFile(Path("saved.dmf"));
  }
  EXPECT_EQ(written, ReadWholeFile(Path("model.dmf")));

  Menu(IDM_WORK_SAVE);
  HWND save = WaitForDialog(IDOK);
  ASSERT_NE(save, nullptr);
  PostMessageA(save, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitGone(save));
  CloseProgram();
}

// A proposed name with the DMF suffix ("part.v1.dmf") takes the suffix of
// the type chosen in the dialog: the STL would else be written under the
// DMF name, which the load then reads as a DMF.
TEST_F(WorkMenusTest, TheChosenTypeGivesTheProposedNameItsSuffix) {
  ASSERT_NO_FATAL_FAILURE(WriteModel());
  ASSERT_TRUE(WriteWholeFile(Path("part.v1.dmf"), ReadWholeFile(Path("model.dmf"))));

  Start();
  Menu(IDM_WORK_LOAD);
  HWND open = WaitForDialog(IDOK);
  ASSERT_NE(open, nullptr);
  SendMessageA(FileNameField(open), WM_SETTEXT, 0, (LPARAM)Path("part.v1.dmf").c_str());
  Confirm(open);
  ASSERT_TRUE(WaitGone(open));

  Menu(IDM_WORK_SAVE);
  HWND save = WaitForDialog(IDOK);
  ASSERT_NE(save, nullptr);
  HWND field = FileNameField(save);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(ControlText(field), "part.v1.dmf");
  HWND types = GetDlgItem(save, 0x470);
  ASSERT_NE(types, nullptr);
  SendMessageA(types, CB_SETCURSEL, 1, 0);  // text STL
  // As a choice with the mouse ends.
  SendMessageA(save, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELCHANGE), (LPARAM)types);
  SendMessageA(save, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELENDOK), (LPARAM)types);
  EXPECT_EQ(ControlText(field), "part.v1.stl");
  Confirm(save);
  ASSERT_TRUE(WaitGone(save));
  std::string written;
  for (int waited = 0; waited < 20000 && written.empty(); waited += 100) {
    Sleep(100);
    written = ReadWholeFile(Path("part.v1.stl"));
  }
  EXPECT_EQ(written.compare(0, 6, "solid\r"), 0);
  EXPECT_EQ(ReadWholeFile(Path("part.v1.dmf")), ReadWholeFile(Path("model.dmf")));  // left as it was
  CloseProgram();
}

}  // namespace
