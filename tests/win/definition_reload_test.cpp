// The change watch in the real main window procedure: activations, moves
// and paints that read a changed definition file once (activations and
// moves from the window's queue after the message that asked); the gate that keeps the watch's own
// repaints from starting it again, and a dropped file that keeps
// activations from running it.
#include <windows.h>

#include <cstring>
#include <string>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "defs/machine.h"
#include "defs/settings.h"
#include "main_class_support.h"
#include "mainwnd/main_window_win.h"
#include "mainwnd/run_driver.h"  // gRunBusy
#include "nc/nc_source.h"        // gBlockHeld
#include "test_support.h"

namespace {

class DefinitionReloadWinTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetTestMainWindow("PXRELOADTEST");
    ResetSettingsState();
    ResetControllerState();
    gEnglishUi = 1;
    snprintf(gCurrentDir, sizeof gCurrentDir, "%s\\", folder_.c_str());
    snprintf(gControllerFilePath, sizeof gControllerFilePath, "%s", Path("shop.ctl").c_str());
    snprintf(gMachineFilePath, sizeof gMachineFilePath, "%s", Path("shop.mtl").c_str());
    ASSERT_TRUE(WriteWholeFile(Path("shop.ctl"), "UNIT 1/1000\n"));
    ASSERT_TRUE(WriteWholeFile(Path("shop.mtl"), "TOOL CHANGE TIME 4\n"));
    ReadControllerFile();
    ReadMachineFile();
    window_ = CreateWindowExA(0, "PXRELOADTEST", "", WS_OVERLAPPEDWINDOW, 10, 10, 640, 480, nullptr, nullptr,
                              (HINSTANCE)gInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    ASSERT_EQ(gWindowCreated, 1);
    // Shown, so that paints reach it; nothing has changed yet.
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    UpdateWindow(window_);
    Pump();
    ASSERT_EQ(CountRecordedMessageBoxes(), 0);
    ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    gEnglishUi = 0;
    ResetControllerState();
    ResetMachineState();
    ResetSettingsState();
    ScratchFolderTest::TearDown();
  }
  // What the message loop does next.
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  void Activate() {
    SendMessageA(window_, WM_ACTIVATE, WA_CLICKACTIVE, 0);
    Pump();
  }
  void Repaint() {
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
    Pump();
  }
  std::string Message(int n) const {
    const RecordedMessageBox *box = GetRecordedMessageBox(n);
    return box ? box->text : "";
  }
  HWND window_ = nullptr;
};

TEST_F(DefinitionReloadWinTest, AnActivationReadsAChangedFileOnce) {
  ASSERT_TRUE(WriteWholeFile(Path("shop.ctl"), "UNIT 1/10000\n"));
  ASSERT_TRUE(WriteWholeFile(Path("shop.mtl"), "TOOL CHANGE TIME 9\n"));
  gControllerFileTime -= 1;
  gMachineFileTime -= 1;
  Activate();
  ASSERT_EQ(CountRecordedMessageBoxes(), 2);
  EXPECT_EQ(Message(0), "Because the CTL-file has been update, it reads.");
  EXPECT_EQ(Message(1), "Because the MTL-file has been update, it reads.");
  EXPECT_EQ(gUnitsPerMm, 10000);
  EXPECT_FLOAT_EQ(gToolChangeTime, 9.0f);
  // The controller's repaint ran inside the watch without starting it again;
  // the gate is open once more.
  EXPECT_EQ(gWindowCreated, 1);

  ClearRecordedMessageBoxes();
  Activate();
  Repaint();
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

TEST_F(DefinitionReloadWinTest, TheWatchRunsAfterTheMessagesThatAskedForIt) {
  // Under Wine an activation or a move by the window manager comes while
  // the window system's event is handled; a box opened there gets no input
  // and the program hangs.
  ASSERT_TRUE(WriteWholeFile(Path("shop.ctl"), "UNIT 1/10000\n"));
  gControllerFileTime -= 1;
  SendMessageA(window_, WM_ACTIVATE, WA_ACTIVE, 0);
  SetWindowPos(window_, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  EXPECT_EQ(gUnitsPerMm, 1000);
  // The two requests are one watch.
  Pump();
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_EQ(Message(0), "Because the CTL-file has been update, it reads.");
  EXPECT_EQ(gUnitsPerMm, 10000);
}

TEST_F(DefinitionReloadWinTest, HidingTheWindowAsItClosesReadsNothing) {
  ASSERT_TRUE(WriteWholeFile(Path("shop.ctl"), "UNIT 1/10000\n"));
  gControllerFileTime -= 1;
  ShowWindow(window_, SW_HIDE);
  Pump();
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  EXPECT_EQ(gUnitsPerMm, 1000);
  // The change is still there for the next time the window comes up.
  Activate();
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_EQ(Message(0), "Because the CTL-file has been update, it reads.");
}

TEST_F(DefinitionReloadWinTest, ARepaintDuringTheWatchDoesNotStartItAgain) {
  // While the watch runs (gate 2) paints and activations pass it by.
  gControllerFileTime -= 1;
  gWindowCreated = 2;
  Activate();
  Repaint();
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  gWindowCreated = 1;
}

TEST_F(DefinitionReloadWinTest, ADroppedFileKeepsActivationsButNotPaintsFromTheWatch) {
  ASSERT_TRUE(RemoveFile(gControllerFilePath));
  gControllerFileStatus = -1;
  gFileCommandBusy = 1;
  Activate();
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  Repaint();
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_EQ(Message(0), "The CTL-file is not found.");
  gFileCommandBusy = 0;
}

TEST_F(DefinitionReloadWinTest, ARunUnderWayReadsTheChangedFileOnlyAfterItsEnd) {
  // Read in the middle of a run, the controller (or the tool table, which
  // makes the initial tool current) would change what the rest of the
  // program runs with.
  struct Case {
    const char *what;
    int busy, held;
  } cases[] = {{"paused", 0, 1}, {"inside the run", 1, 0}};
  for (const Case &c : cases) {
    ClearRecordedMessageBoxes();
    ReadControllerFile();
    ASSERT_TRUE(WriteWholeFile(Path("shop.ctl"), "UNIT 1/10000\n"));
    gControllerFileTime -= 1;
    gRunBusy = c.busy;
    gBlockHeld = c.held;
    Activate();
    Repaint();
    EXPECT_EQ(CountRecordedMessageBoxes(), 0) << c.what;
    EXPECT_EQ(gUnitsPerMm, 1000) << c.what;

    gRunBusy = gBlockHeld = 0;
    Activate();
    ASSERT_EQ(CountRecordedMessageBoxes(), 1) << c.what;
    EXPECT_EQ(Message(0), "Because the CTL-file has been update, it reads.");
    EXPECT_EQ(gUnitsPerMm, 10000) << c.what;
    ASSERT_TRUE(WriteWholeFile(Path("shop.ctl"), "UNIT 1/1000\n"));
  }
}

}  // namespace
