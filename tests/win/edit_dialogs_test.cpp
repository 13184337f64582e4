// The edit dialogs as a user meets them: paxlom.exe holds a 60 x 40 block of
// top 10; the test picks Work menu commands, fills the dialogs that open and
// reads the removed-volume dialog, whose figure is the change against the
// model before the last edit. A Z offset of 3.5 adds 60 x 40 x 3.5 = 8400
// mm^3; an XYZ cut at Z 5 then removes (13.5 - 5) x 2400 = 20400 mm^3; a
// cancelled offset changes nothing, so the figure stays.
#include <windows.h>

#include <string>

#include "../../resources/edit_dialog_ids.h"
#include "../../resources/resource.h"
#include "test_support.h"
#include "win/program_support.h"
#include "win/shop_support.h"

namespace {

class EditDialogTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ASSERT_TRUE(CopyExampleShop(folder_));
  }
  void TearDown() override {
    if (main_) PostMessageA(main_, WM_CLOSE, 0, 0);
    if (process_) {
      WaitForSingleObject(process_, 10000);
      ProcessGuard guard = {process_};
    }
    ScratchFolderTest::TearDown();
  }
  bool Start(const std::string &arguments) {
    std::string exe = ProgramPath(), cmd = "\"" + exe + "\" " + arguments;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, folder_.c_str(), &si, &pi))
      return false;
    CloseHandle(pi.hThread);
    process_ = pi.hProcess;
    pid_ = pi.dwProcessId;
    main_ = WaitForWindow("PAXLOM2000", pid_, 30000);
    return main_ != nullptr;
  }
  // The program's dialog once it shows; null after the limit.
  HWND WaitForDialog() {
    for (int waited = 0; waited < 20000; waited += 50) {
      HWND w = nullptr;
      while ((w = FindWindowExA(nullptr, w, "#32770", nullptr)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid_ && IsWindowVisible(w)) return w;
      }
      Sleep(50);
    }
    return nullptr;
  }
  bool WaitGone(HWND dialog) {
    for (int waited = 0; waited < 20000 && IsWindow(dialog); waited += 50) Sleep(50);
    return !IsWindow(dialog);
  }
  HWND Open(int command) {
    PostMessageA(main_, WM_COMMAND, (WPARAM)command, 0);
    return WaitForDialog();
  }
  static void Type(HWND dialog, int id, const char *text) {
    SendMessageA(GetDlgItem(dialog, id), WM_SETTEXT, 0, (LPARAM)text);
  }
  static void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
  // The removed-volume figure as the dialog shows it.
  std::string RemovedVolume() {
    HWND dialog = Open(IDM_REMOVED_VOLUME);
    if (!dialog) return "no dialog";
    char text[64] = "";
    SendMessageA(GetDlgItem(dialog, IDC_VOL_TEXT), WM_GETTEXT, sizeof text, (LPARAM)text);
    PostMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    WaitGone(dialog);
    return text;
  }

  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
  HWND main_ = nullptr;
};

TEST_F(EditDialogTest, DialogsHandTheirValuesToTheEdits) {
  ASSERT_TRUE(Start("-D (60,40,10,0,0,0)"));
  Sleep(1000);  // the job loads the block

  HWND offset = Open(IDM_WORK_OFFSET);
  ASSERT_NE(offset, nullptr);
  Click(offset, IDC_OFS_Z);
  Type(offset, IDC_OFS_AMOUNT, "3.5");
  PostMessageA(GetDlgItem(offset, IDOK), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitGone(offset));
  EXPECT_EQ(RemovedVolume().substr(0, 10), "8400.000 (");

  HWND cut = Open(IDM_WORK_XYZ_CUT);
  ASSERT_NE(cut, nullptr);
  Type(cut, IDC_XYZ_TOP, "5");
  PostMessageA(GetDlgItem(cut, IDOK), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitGone(cut));
  EXPECT_EQ(RemovedVolume().substr(0, 12), "-20400.000 (");

  offset = Open(IDM_WORK_OFFSET);
  ASSERT_NE(offset, nullptr);
  Type(offset, IDC_OFS_AMOUNT, "9");
  PostMessageA(GetDlgItem(offset, IDCANCEL), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitGone(offset));
  EXPECT_EQ(RemovedVolume().substr(0, 12), "-20400.000 (");
}

}  // namespace
