// Where paxlom.exe's windows open on the screen it runs on: the main window
// from a placement kept by an earlier session (on another screen, or never
// kept), the command palette and the tool browser beside a window too small
// for both, and the origin popup opened at the screen's corner. Each must be
// wholly on the work area, so that nothing of it is cut off.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "../../resources/palette_ids.h"
#include "app/origin_popup.h"
#include "app/startup.h"
#include "small_shop_support.h"
#include "test_support.h"
#include "win/program_support.h"

namespace {

RECT WorkArea() {
  RECT work = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

bool Inside(const RECT &r, const RECT &area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

std::string Show(const RECT &r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

class WindowPlacementProgram : public SmallShopProgramTest {
 protected:
  void Start(const std::string &save) {
    WriteSmallShop("[Define]\nPROGRESS BAR=OFF\nSOUND=OFF\n[Save]\n" + save);
    std::string exe = ProgramPath();
    ASSERT_TRUE(StartProgram(exe, "\"" + exe + "\"", folder_, &pi_));
    main_ = WaitForWindow("PAXLOM2000", pi_.dwProcessId, 60000);
    ASSERT_NE(main_, nullptr);
    // Titled at the first paint, once the first size change has placed the
    // tool windows.
    char title[200] = "";
    for (int waited = 0; waited < 10000 && !title[0]; waited += 50) {
      GetWindowTextA(main_, title, sizeof title);
      if (!title[0]) Sleep(50);
    }
  }
  // A shown dialog of the program's own: the command palette (it holds the
  // palette's buttons) or another.
  HWND FindOwnDialog(bool palette) {
    for (int waited = 0; waited < 20000; waited += 50) {
      HWND w = nullptr;
      while ((w = FindWindowExA(nullptr, w, "#32770", nullptr)) != nullptr) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == pi_.dwProcessId && IsWindowVisible(w) && (GetDlgItem(w, IDC_PALETTE_XY) != nullptr) == palette)
          return w;
      }
      Sleep(50);
    }
    return nullptr;
  }
  void Close() {
    PostMessageA(main_, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(pi_.hProcess, 60000), (DWORD)WAIT_OBJECT_0);
  }
};

TEST_F(WindowPlacementProgram, AKeptPlacementThatTheScreenCannotShowOpensOnIt) {
  RECT work = WorkArea();
  struct Case {
    const char *save;
    int width, height;  // 0: the system's default size, at least 300 x 200
  } cases[] = {
      // Kept on a larger screen, to the right of and below this one.
      {"DISPLAY=1\nSHOW=1\nX=5000\nY=4000\nWIDE=600\nHEIGHT=400\n", 600, 400},
      // Kept on a second screen left of and above this one.
      {"DISPLAY=1\nSHOW=1\nX=-3000\nY=-2000\nWIDE=500\nHEIGHT=300\n", 500, 300},
      // Asked for but never kept (the exit that would keep it was minimised):
      // the settings' -1 sizes.
      {"DISPLAY=1\n", 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.save);
    Start(c.save);
    RECT r = {};
    GetWindowRect(main_, &r);
    if (c.width) {
      EXPECT_TRUE(Inside(r, work)) << Show(r) << " on " << Show(work);
      EXPECT_EQ(r.right - r.left, c.width);
      EXPECT_EQ(r.bottom - r.top, c.height);
    } else {
      // Where the system puts it; on the screen.
      RECT shown = {};
      EXPECT_TRUE(IntersectRect(&shown, &r, &work)) << Show(r) << " on " << Show(work);
      EXPECT_GE(r.right - r.left, 300);
      EXPECT_GE(r.bottom - r.top, 200);
    }
    Close();
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
    pi_ = PROCESS_INFORMATION{};
  }
}

TEST_F(WindowPlacementProgram, ThePaletteAndTheBrowserStayOnTheScreenBesideASmallWindow) {
  // The browser goes left of the palette's place: beside a window 500 pixels
  // wide at the screen's left edge that is left of the screen. 420 pixels
  // leave room for it above the palette.
  RECT work = WorkArea();
  Start("DISPLAY=1\nSHOW=1\nX=" + std::to_string(work.left) + "\nY=" + std::to_string(work.top) +
        "\nWIDE=500\nHEIGHT=420\nVIEW_P=1\nVIEW_T=1\n");
  HWND browser = FindOwnDialog(false), palette = FindOwnDialog(true);
  ASSERT_NE(browser, nullptr);
  ASSERT_NE(palette, nullptr);
  RECT b = {}, w = {};
  GetWindowRect(browser, &b);
  GetWindowRect(main_, &w);
  EXPECT_TRUE(Inside(b, work)) << "browser " << Show(b) << " beside " << Show(w);
  RECT p = {};
  GetWindowRect(palette, &p);
  EXPECT_TRUE(Inside(p, work)) << "palette " << Show(p);
  // The palette itself fits: it keeps its place at the window's lower right.
  RECT c = {};
  GetClientRect(main_, &c);
  int border = ((w.right - w.left) - c.right) / 2;
  EXPECT_EQ(p.right, w.right - border);
  EXPECT_EQ(p.bottom, w.bottom - border);
  // Kept on the screen, the browser would cover the palette's buttons: it
  // goes above it.
  RECT both = {};
  EXPECT_FALSE(IntersectRect(&both, &b, &p)) << "browser " << Show(b) << " over palette " << Show(p);
  Close();
}

TEST(OriginPopupPlace, OpenedAtTheScreensCornerItStaysOnTheScreen) {
  HMODULE exe = LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(exe, nullptr);
  void *instance = gInstance;
  gInstance = exe;  // the dialog template is the program's
  RECT work = WorkArea();
  struct Case {
    int x, y;
  } cases[] = {{work.right - 5, work.bottom - 5}, {work.left + 10, work.top + 10}};
  for (const Case &c : cases) {
    HWND popup = (HWND)OpenBasisPointPopup(nullptr, c.x, c.y);
    ASSERT_NE(popup, nullptr);
    RECT r = {};
    GetWindowRect(popup, &r);
    EXPECT_TRUE(Inside(r, work)) << Show(r) << " on " << Show(work);
    if (c.x == work.left + 10) {
      // Away from the edges it opens at the cursor.
      EXPECT_EQ(r.left, c.x);
      EXPECT_EQ(r.top, c.y);
    }
    DestroyWindow(popup);
  }
  gInstance = instance;
  FreeLibrary(exe);
}

}  // namespace
