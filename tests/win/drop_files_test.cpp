// A drop as the shell hands it over: a WM_DROPFILES with a real HDROP (a
// DROPFILES block of ANSI names) sent to a window that passes it on as the
// main window does. The names come out of the drop whole, a shortcut to a
// tool file counts as the tool file, a name too long for the path globals
// is refused, and the drop's memory is released.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shellapi.h>
#include <shobjidl.h>

#include <string>
#include <vector>

#include "../../resources/resource.h"
#include "app/command_report.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/tool_table.h"
#include "mainwnd/commands.h"
#include "mainwnd/drop_files.h"
#include "mainwnd/main_window.h"
#include "mainwnd/main_window_win.h"
#include "nc/nc_source.h"
#include "test_support.h"

namespace {

struct Sent {
  int id;
  std::string path;
};
std::vector<Sent> gSent;

void Record(void *, uint32_t message, uintptr_t wParam, intptr_t) {
  if (message != JOB_WM_COMMAND) return;
  int id = (int)wParam;
  gSent.push_back({id, id == IDM_SELECT_TTL ? gToolTablePath : id == IDM_NC_SELECT ? gNcFilePath : ""});
  ReportCommandDone();
}
const CommandSink kRecorder = {Record, nullptr};

LRESULT CALLBACK DropWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DROPFILES) {
    HandleDropFiles(hwnd, wParam);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The block the shell passes: DROPFILES, then the names, each ended by a
// zero, and one more zero.
HDROP MakeDrop(const std::vector<std::string> &names) {
  size_t size = sizeof(DROPFILES) + 1;
  for (const std::string &n : names) size += n.size() + 1;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  DROPFILES *header = (DROPFILES *)GlobalLock(memory);
  header->pFiles = sizeof(DROPFILES);
  header->fWide = FALSE;
  char *p = (char *)(header + 1);
  for (const std::string &n : names) {
    memcpy(p, n.c_str(), n.size() + 1);
    p += n.size() + 1;
  }
  GlobalUnlock(memory);
  return (HDROP)memory;
}

bool MakeShortcut(const std::string &link, const std::string &target) {
  bool made = false;
  HRESULT init = CoInitialize(nullptr);
  IShellLinkA *shell = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, (void **)&shell))) {
    IPersistFile *file = nullptr;
    shell->SetPath(target.c_str());
    if (SUCCEEDED(shell->QueryInterface(IID_IPersistFile, (void **)&file))) {
      WCHAR wide[MAX_PATH];
      MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH);
      made = SUCCEEDED(file->Save(wide, TRUE));
      file->Release();
    }
    shell->Release();
  }
  if (SUCCEEDED(init)) CoUninitialize();
  return made;
}

class DropFilesWin : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetMainWindowState();
    gSent.clear();
    gEnglishUi = 1;
    gOsVersionCode = 110;  // Windows 10 under WOW64: names as the shell gives them
    strcpy(gToolTablePath, "old.ttl");
    gWindowSink = &kRecorder;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DropWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "PXDROPTEST";
    RegisterClassA(&wc);
    window_ = CreateWindowExA(WS_EX_ACCEPTFILES, "PXDROPTEST", "drop", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                              wc.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    if (window_) DestroyWindow(window_);
    gWindowSink = nullptr;
    gDropHooks = DropHooks{};
    ScratchFolderTest::TearDown();
  }
  HWND window_ = nullptr;
};

TEST_F(DropFilesWin, ShortcutToAToolFileCountsAsTheToolFile) {
  ASSERT_TRUE(WriteWholeFile(Path("shop tools.ttl"), "I 1\n"));
  ASSERT_TRUE(MakeShortcut(Path("Tools.lnk"), Path("shop tools.ttl")));
  std::string tooLong = folder_ + "\\" + std::string(260 - folder_.size(), 'x') + ".nc";
  HDROP drop = MakeDrop({tooLong, Path("first program.nc"), Path("Tools.lnk"), Path("second.nc")});
  SendMessageA(window_, WM_DROPFILES, (WPARAM)drop, 0);

  ASSERT_EQ(gSent.size(), 2u);
  EXPECT_EQ(gSent[0].id, IDM_SELECT_TTL);
  EXPECT_EQ(gSent[0].path, Path("shop tools.ttl"));
  EXPECT_EQ(gSent[1].id, IDM_NC_SELECT);
  EXPECT_EQ(gSent[1].path, Path("first program.nc"));
  EXPECT_EQ(gDroppedWorkLoaded, 0);
  EXPECT_EQ(gFileCommandBusy, 0);
  // The over-long name reached the drop whole and was refused, not cut short.
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_NE(strstr(GetRecordedMessageBox(0)->text, "too long"), nullptr);
  // DragFinish has released the block.
  EXPECT_EQ(GlobalSize((HGLOBAL)drop), 0u);
}

}  // namespace
