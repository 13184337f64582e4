// The test plug-ins in the real main menu: the window is created with the
// program's own menu, and its WM_CREATE puts the sim items (greyed, with the
// F8 and F9 hints) into the Machining menu, the mod item (greyed) into the
// Work menu and the pxnccom item (enabled) at the top of the Setting files
// menu; their commands reach their handlers; WM_DESTROY lets every plug-in
// free its data.
#include <windows.h>

#include <string>

#include "../../resources/resource.h"
#include "app/command_line.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/progress.h"
#include "app/startup.h"
#include "main_class_support.h"
#include "mainwnd/main_window_win.h"
#include "mainwnd/nc_commands.h"
#include "mainwnd/output_commands.h"
#include "mainwnd/run_driver.h"
#include "plugin_test_support.h"
#include "test_support.h"
#include "view/input_state.h"
#include "view/view_state.h"
#include "win/program_support.h"
#include "work/work_grid.h"

namespace {

std::string ItemText(HMENU menu, int position) {
  char text[256] = "";
  GetMenuStringA(menu, (UINT)position, text, sizeof text, MF_BYPOSITION);
  return text;
}

bool IsGreyed(HMENU menu, int position) {
  return (GetMenuState(menu, (UINT)position, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) != 0;
}

class PluginMenuTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetMainWindowState();
    ResetViewState();
    ResetWorkGridState();
    ResetCommandLineState();
    ResetOutputCommandState();
    ResetNcCommandState();
    ResetPluginLoaderState();
    gPumpMessages = 0;
    gBatchMode = 0;
    gEnglishUi = 0;
    gInstance = GetModuleHandleA(nullptr);
    RegisterTestMainClass((HINSTANCE)gInstance, "PXPLUGINMENUTEST");
    program_ = LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program_, nullptr);
  }
  void TearDown() override {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    UnloadPluginLibraries();
    ResetPluginLoaderState();
    if (program_) FreeLibrary(program_);
    ScratchFolderTest::TearDown();
  }
  void CreateWithPlugins() {
    const std::pair<const char *, const char *> copies[] = {
        {"pxtest_sim", "pxsim"}, {"pxtest_sim", "pxsim1"}, {"pxtest_mod", "pxmod"}, {"pxtest_nccom", "pxnccom"}};
    for (const auto &c : copies) ASSERT_TRUE(CopyTestPlugin(c.first, folder_, c.second)) << c.second;
    LoadPluginLibrariesFrom(folder_.c_str());
    HMENU menu = LoadMenuA(program_, MAKEINTRESOURCEA(IDC_PAXLOM));
    ASSERT_NE(menu, nullptr);
    window_ = CreateWindowExA(0, "PXPLUGINMENUTEST", "", WS_OVERLAPPEDWINDOW, 10, 10, 640, 480, nullptr, menu,
                              (HINSTANCE)gInstance, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  HMODULE program_ = nullptr;
  HWND window_ = nullptr;
};

TEST_F(PluginMenuTest, ItemsStandWhereTheMenusExpectThem) {
  CreateWithPlugins();
  HMENU bar = GetMenu(window_);
  HMENU work = GetSubMenu(bar, 1), machining = GetSubMenu(bar, 2), files = GetSubMenu(bar, 3);
  struct Item {
    HMENU menu;
    int position;
    UINT id;
    bool greyed;
    const char *text;  // null: not checked
  } items[] = {
      {machining, 5, IDM_FAST_RUN_RESULT, true, nullptr},  // like the plug-in's, until an NC is selected
      {machining, 6, IDM_SIM_PLUGIN_1, true, "テストシミュレーション or F8キー"},
      {machining, 7, IDM_SIM_PLUGIN_2, true, "テストシミュレーション or F9キー"},
      {machining, 8, 0, false, nullptr},  // the separator before the path displays
      {machining, 9, IDM_RUN_TIP_PATH, true, nullptr},
      {machining, 21, IDM_D_OFFSETS, false, nullptr},  // 19 moved on by the two sim items
      {work, 12, IDM_WORK_XYZ_CUT, true, nullptr},  // like the plug-in's, until a work exists
      {work, 13, IDM_MOD_PLUGIN_1, true, "テスト下げ"},
      {work, 14, IDM_WORK_THIN, true, nullptr},
      {files, 0, IDM_DISABLE_NCCOM, false, "pxnccom.dllの無効化(&N)"},
      {files, 1, IDM_SELECT_TTL, false, nullptr},
  };
  for (const Item &i : items) {
    EXPECT_EQ(GetMenuItemID(i.menu, i.position), i.id) << i.position;
    if (i.id) {
      EXPECT_EQ(IsGreyed(i.menu, i.position), i.greyed) << i.position;
    }
    if (i.text) {
      EXPECT_EQ(ItemText(i.menu, i.position), i.text) << i.position;
    }
  }
}

TEST_F(PluginMenuTest, PluginCommandsReachTheirHandlersAndDestroyFreesThePlugins) {
  CreateWithPlugins();
  // Without a work model the sim and mod commands do nothing (the sim
  // plug-in's log below shows no run), also from an accelerator (high word 1).
  ClearRecordedMessageBoxes();
  SendMessageA(window_, WM_COMMAND, MAKEWPARAM(IDM_SIM_PLUGIN_1, 0), 0);
  SendMessageA(window_, WM_COMMAND, MAKEWPARAM(IDM_MOD_PLUGIN_1, 1), 0);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  EXPECT_EQ(PluginLog(gModPlugins[0].module), "INIT MENUITEM");
  LibraryModule *sim = gSimPlugins[0].module, *nccom = gNcComPlugin.module;
  DestroyWindow(window_);
  EXPECT_EQ(PluginLog(sim), "INIT MENUITEM FREE");
  EXPECT_EQ(PluginLog(nccom), "INIT FREE");
}

}  // namespace
