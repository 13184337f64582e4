// The settings commands of paxlom.exe driven as a user would: check modes
// chosen from the menu show in the window title, the tool browser is opened,
// closed and opened again from the menu and stays open in the settings at
// exit, a tool table chosen in the open dialog is read and named in the
// title, and the command palette asked for is kept in the settings.
//
// With PAXLOM_SCREENSHOT_SETTINGS set to a path, the display with the tool
// browser open after the new table is written there as a BMP, to look at.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../../resources/resource.h"
#include "test_support.h"
#include "win/program_support.h"
#include "win/screen_test_support.h"
#include "win/small_shop_support.h"

namespace {

class SettingsMenusTest : public SmallShopProgramTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    WriteSmallShop("[Save]\nVIEW_P=0\nVIEW_T=0\n[Define]\nPROGRESS BAR=OFF\nSOUND=OFF\n");
    ASSERT_TRUE(WriteWholeFile(Path("x.ttl"), "I 1\nMAGAZINE 1\n BALL 8,20 \"Ball D8\"\n LENGTH 60\n"));
  }
  void Start(const std::string &arguments = "") {
    std::string exe = ProgramPath();
    ASSERT_TRUE(StartProgram(exe, "\"" + exe + "\" " + arguments, folder_, &pi_));
    main_ = WaitForWindow("PAXLOM2000", pi_.dwProcessId, 60000);
    ASSERT_NE(main_, nullptr);
  }
  void Menu(int id) { PostMessageA(main_, WM_COMMAND, (WPARAM)id, 0); }
  std::string Title() const {
    char text[600] = "";
    GetWindowTextA(main_, text, sizeof text);
    return text;
  }
  // The title once it holds the part; the title as it last was.
  std::string WaitForTitleWith(const std::string &part) const {
    std::string t;
    for (int waited = 0; waited < 20000; waited += 50) {
      t = Title();
      if (t.find(part) != std::string::npos) break;
      Sleep(50);
    }
    return t;
  }
  // A visible dialog of the program; with controlId, one holding it.
  // The file name typed into the open or save dialog the program shows,
  // then OK; false when no such dialog came up.
  bool AnswerFileDialog(const char *fileName) const {
    HWND dialog = WaitForDialog(0x47C);
    if (!dialog) dialog = WaitForDialog(0x480, true, 1000);
    if (!dialog) return false;
    HWND name = GetDlgItem(dialog, 0x47C) ? GetDlgItem(dialog, 0x47C) : GetDlgItem(dialog, 0x480);
    SendMessageA(name, WM_SETTEXT, 0, (LPARAM)fileName);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    return true;
  }
  HWND WaitForDialog(int controlId, bool visible = true, int timeoutMs = 20000) const {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
      if (HWND w = FindDialog(controlId)) {
        if (visible) return w;
      } else if (!visible) {
        return (HWND)1;
      }
      Sleep(50);
    }
    return nullptr;
  }
  HWND FindDialog(int controlId) const {
    HWND w = nullptr;
    while ((w = FindWindowExA(nullptr, w, "#32770", nullptr)) != nullptr) {
      DWORD owner = 0;
      GetWindowThreadProcessId(w, &owner);
      if (owner == pi_.dwProcessId && IsWindowVisible(w) && (!controlId || GetDlgItem(w, controlId))) return w;
    }
    return nullptr;
  }
  std::string Setting(const char *section, const char *key) {
    char value[200] = "";
    GetPrivateProfileStringA(section, key, "(none)", value, sizeof value, Path("paxlom.ini").c_str());
    return value;
  }
};

TEST_F(SettingsMenusTest, ChecksBrowserAndToolTableFromTheMenu) {
  Start();
  std::string checks = Ansi(L" 干渉チェック-");
  // The files are named without their suffixes.
  EXPECT_NE(WaitForTitleWith("(w,w,w)").find("(w,w,w)"), std::string::npos) << Title();

  // Arbor check on with abort, rapid check on with pause: Y and S.
  Menu(IDM_ARBOR_CHECK_ABORT);
  Menu(IDM_RAPID_CHECK_PAUSE);
  EXPECT_NE(WaitForTitleWith(checks + "SYNN").find(checks + "SYNN"), std::string::npos) << Title();

  // The tool browser: opened, closed, opened again.
  Menu(IDM_SHOW_TOOL_DIALOG);
  HWND browser = WaitForDialog(0);
  ASSERT_NE(browser, nullptr);
  Menu(IDM_SHOW_TOOL_DIALOG);
  EXPECT_NE(WaitForDialog(0, false), nullptr) << "the browser stayed";
  for (int waited = 0; waited < 5000 && IsWindow(browser); waited += 50) Sleep(50);
  EXPECT_FALSE(IsWindow(browser)) << "hidden, not destroyed";
  Menu(IDM_SHOW_TOOL_DIALOG);
  ASSERT_NE(WaitForDialog(0), nullptr);

  // Another tool table from the open dialog.
  Menu(IDM_SELECT_TTL);
  ASSERT_TRUE(AnswerFileDialog("x.ttl"));
  EXPECT_NE(WaitForTitleWith("(x,w,w)").find("(x,w,w)"), std::string::npos) << Title();

  if (const char *shot = getenv("PAXLOM_SCREENSHOT_SETTINGS")) {
    Sleep(1500);  // let it paint
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    WriteBmp(shot, GrabPixels(nullptr, w, h), w, h);
  }

  // The command palette asked for: kept in the settings at exit.
  Menu(IDM_SHOW_COMMAND_MENU);

  PostMessageA(main_, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(pi_.hProcess, 60000), WAIT_OBJECT_0);
  EXPECT_EQ(Setting("Save", "VIEW_T"), "1");
  EXPECT_EQ(Setting("Save", "VIEW_P"), "1");
}

// The start-up state asks for the tool browser and the palette no longer
// at the next start: the menu items open the browser and hide the palette
// at the first pick, and the settings keep what was picked last.
TEST_F(SettingsMenusTest, StartupStateLeavesTheMenuTogglesWorking) {
  Start();
  ASSERT_NE(WaitForTitleWith("(w,w,w)").find("(w,w,w)"), std::string::npos) << Title();
  Menu(IDM_SHOW_COMMAND_MENU);
  HWND palette = nullptr;
  for (int waited = 0; waited < 20000 && !palette; waited += 50) {
    palette = FindDialog(224);  // the palette's " XY (&0)" button
    if (!palette) Sleep(50);
  }
  ASSERT_NE(palette, nullptr) << "no palette";

  Menu(IDM_STARTUP_STATE);
  HWND startup = WaitForDialog(213);
  ASSERT_NE(startup, nullptr);
  SendMessageA(GetDlgItem(startup, 213), BM_CLICK, 0, 0);  // tool dialog on
  SendMessageA(GetDlgItem(startup, 210), BM_CLICK, 0, 0);  // command menu off
  PostMessageA(startup, WM_COMMAND, IDOK, 0);
  ASSERT_NE(WaitForDialog(213, false), nullptr) << "the start-up dialog stayed";

  Menu(IDM_SHOW_TOOL_DIALOG);
  EXPECT_NE(WaitForDialog(1016), nullptr) << "the browser did not open";
  Menu(IDM_SHOW_COMMAND_MENU);
  for (int waited = 0; waited < 5000 && IsWindowVisible(palette); waited += 50) Sleep(50);
  EXPECT_FALSE(IsWindowVisible(palette)) << "the palette stayed";

  PostMessageA(main_, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(pi_.hProcess, 60000), WAIT_OBJECT_0);
  EXPECT_EQ(Setting("Save", "VIEW_T"), "1");
  EXPECT_EQ(Setting("Save", "VIEW_P"), "0");
}

// An image saved under a name without a suffix is a ".png" file.
TEST_F(SettingsMenusTest, AnImageNamedWithoutSuffixIsSavedAsPng) {
  Start("-D (40,30,0,0,0,-10)");
  Menu(IDM_SAVE_IMAGE);
  ASSERT_TRUE(AnswerFileDialog("view"));
  bool saved = false;
  for (int waited = 0; waited < 20000 && !saved; waited += 100) {
    saved = GetFileAttributesA(Path("view.png").c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!saved) Sleep(100);
  }
  EXPECT_TRUE(saved);
  EXPECT_EQ(GetFileAttributesA(Path("view").c_str()), INVALID_FILE_ATTRIBUTES);
  PostMessageA(main_, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(pi_.hProcess, 60000), WAIT_OBJECT_0);
}

// A work model saved under a name without a suffix gets the one of the
// type chosen in the dialog.
TEST_F(SettingsMenusTest, AWorkNamedWithoutSuffixGetsTheSuffixOfItsType) {
  Start("-D (40,30,0,0,0,-10)");
  // On a busy machine the block may not be made yet when the window is up;
  // the title names the colour mode once it is.
  std::string byPen = Ansi(L" ペン色");
  ASSERT_NE(WaitForTitleWith(byPen).find(byPen), std::string::npos) << Title();
  struct Case {
    int filter;  // 0 DMF, 1 STL text
    const char *typed, *written;
  } cases[] = {{0, "plain", "plain.dmf"}, {1, "mesh", "mesh.stl"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.written);
    Menu(IDM_WORK_SAVE);
    HWND save = WaitForDialog(0x47C);
    if (!save) save = WaitForDialog(0x480, true, 1000);
    ASSERT_NE(save, nullptr);
    HWND types = GetDlgItem(save, 0x470);
    ASSERT_NE(types, nullptr);
    Sleep(500);  // the dialog is shown before its hook has set it up
    if (c.filter != 0) {
      SendMessageA(types, CB_SETCURSEL, c.filter, 0);
      // What a choice from the list sends; the list of files follows.
      SendMessageA(save, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELCHANGE), (LPARAM)types);
      SendMessageA(save, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELENDOK), (LPARAM)types);
      Sleep(500);
    }
    HWND name = GetDlgItem(save, 0x47C) ? GetDlgItem(save, 0x47C) : GetDlgItem(save, 0x480);
    SendMessageA(name, WM_SETTEXT, 0, (LPARAM)c.typed);
    PostMessageA(save, WM_COMMAND, IDOK, 0);
    bool saved = false;
    for (int waited = 0; waited < 20000 && !saved; waited += 100) {
      saved = GetFileAttributesA(Path(c.written).c_str()) != INVALID_FILE_ATTRIBUTES;
      if (!saved) Sleep(100);
    }
    EXPECT_TRUE(saved);
    EXPECT_EQ(GetFileAttributesA(Path(c.typed).c_str()), INVALID_FILE_ATTRIBUTES);
    for (int waited = 0; waited < 20000 && IsWindow(save); waited += 100) Sleep(100);
  }
  PostMessageA(main_, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(pi_.hProcess, 60000), WAIT_OBJECT_0);
}

// With a work block the title names the colour mode, which the menu
// changes; the mesh is drawn over the same block.
TEST_F(SettingsMenusTest, ColourModeOfAWorkShowsInTheTitle) {
  Start("-D (40,30,0,0,0,-10)");
  std::string byPen = Ansi(L" ペン色"), byDirection = Ansi(L" 方向色");
  EXPECT_NE(WaitForTitleWith(byPen).find(byPen), std::string::npos) << Title();
  Menu(IDM_COLOR_BY_DIRECTION);
  EXPECT_NE(WaitForTitleWith(byDirection).find(byDirection), std::string::npos) << Title();
  Menu(IDM_MESH);
  Menu(IDM_SHOW_AXES);
  if (const char *shot = getenv("PAXLOM_SCREENSHOT_SETTINGS")) {
    Sleep(1500);
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    WriteBmp((std::string(shot) + ".mesh.bmp").c_str(), GrabPixels(nullptr, w, h), w, h);
  }
  Menu(IDM_COLOR_BY_PEN);
  EXPECT_NE(WaitForTitleWith(byPen).find(byPen), std::string::npos) << Title();
  PostMessageA(main_, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(pi_.hProcess, 60000), WAIT_OBJECT_0);
}

}  // namespace
