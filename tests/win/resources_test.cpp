// The resources compiled into paxlom.exe: the menu in its documented order
// (the message file and the run-time greying address items by position), the
// Japanese captions as Shift-JIS, the accelerators, the class-name string,
// the icon, every cursor the view loads and the view popup's pictures.
#include <windows.h>

#include <string>
#include <vector>

#include "win/program_support.h"
#include "../../resources/resource.h"
#include "test_support.h"

namespace {
// GetMenuItemID returns 0 for a separator, so the lists below compare directly with what ItemIds
// collects.
const int SEP = 0;
// Negative, so it can't be mistaken for a command id or for SEP.
const int SUB = -1;  // a nested popup; its items follow in kNested

// Item ids per top-level popup; SUB marks a nested popup.
const std::vector<std::vector<int>> kMenu = {
    {IDM_NC_SELECT, IDM_NC_SELECT_FIT_WORK, IDM_NC_REPORT, IDM_NC_EDIT, SEP, IDM_EXIT},
    {IDM_WORK_LOAD, IDM_WORK_LOAD_TILT, IDM_WORK_LOAD_REVERSE, IDM_WORK_DEFINE_TWO_POINTS, IDM_WORK_DEFINE_BY_ORIGIN,
     SEP, IDM_WORK_SAVE, SEP, IDM_WORK_MERGE, IDM_WORK_ROTATE_MIRROR, IDM_WORK_MOVE, IDM_WORK_OFFSET,
     IDM_WORK_XYZ_CUT, IDM_WORK_THIN, SEP, IDM_WORK_PAINT_ALL, IDM_WORK_STRIP_PAINT, IDM_WORK_STRIP_PEN,
     IDM_WORK_EMPHASIS, SEP, IDM_REMOVED_VOLUME, SEP, IDM_WORK_BASIC_MODEL, IDM_WORK_DIFFERENCE_PAINT, SEP, IDM_PRINT,
     IDM_SAVE_IMAGE},
    {IDM_RUN_REAL, IDM_RUN_SKIP, IDM_RUN_RESULT, SEP, IDM_FAST_RUN_SKIP, IDM_FAST_RUN_RESULT, SEP, IDM_RUN_TIP_PATH,
     IDM_RUN_COMMAND_PATH, SEP, IDM_BLOCK_SKIP, SUB, SEP, SUB, SUB, SUB, SUB, SEP, IDM_CONTROL_POINT, IDM_D_OFFSETS,
     IDM_H_OFFSETS, IDM_WORK_COORDINATES, SEP, IDM_RUN_OPTIMIZE},
    {IDM_SELECT_TTL, SEP, IDM_SELECT_CTL, SEP, IDM_SELECT_MTL},
    {IDM_SHOW_COMMAND_MENU, IDM_TOOL_DISPLAY, IDM_SHOW_TOOL_DIALOG, IDM_SHOW_AXES, IDM_SHOW_PROGRESS,
     IDM_SHOW_BOUNDARY_BOX, IDM_PATH_WHILE_CUTTING, IDM_PATH_WITH_RESULT, IDM_PATH_POINTS, IDM_DISCOLORATION, SEP,
     IDM_COLOR_SETTINGS, SUB, IDM_MESH, IDM_OPTIMIZE_DRAWING, SUB, SEP, IDM_AUTO_RESIZE, SEP, IDM_EXPAND_RATE},
    {IDM_SOUND, SEP, IDM_PITCH, IDM_HAND_TOOL_PARAMS, SUB, SUB, SEP, IDM_STARTUP_STATE},
    {IDM_OUTPUT_NC},
    {IDM_HELP, IDM_HOME_PAGE, SEP, IDM_VERSION_INFO},
};

// The nested popups in menu order.
const std::vector<std::vector<int>> kNested = {
    {IDM_STOP_M00, IDM_STOP_M01, IDM_STOP_SINGLE, IDM_STOP_DEFINED, SEP, IDM_STOP_NONE},
    {IDM_RAPID_CHECK_OFF, IDM_RAPID_CHECK_ABORT, IDM_RAPID_CHECK_PAUSE},
    {IDM_ARBOR_CHECK_OFF, IDM_ARBOR_CHECK_FORCE, IDM_ARBOR_CHECK_COMPUTE, IDM_ARBOR_CHECK_ABORT, IDM_ARBOR_CHECK_PAUSE},
    {IDM_FLUTE_CHECK_OFF, IDM_FLUTE_CHECK_COMPUTE, IDM_FLUTE_CHECK_ABORT, IDM_FLUTE_CHECK_PAUSE},
    {IDM_CHIP_CHECK_OFF, IDM_CHIP_CHECK_COMPUTE, IDM_CHIP_CHECK_ABORT, IDM_CHIP_CHECK_PAUSE},
    {IDM_COLOR_BY_PEN, IDM_COLOR_BY_DIRECTION},
    {IDM_DIFFERENCE_TEMPORARY, IDM_DIFFERENCE_ALWAYS},
    {IDM_SAVE_LEVEL_1, IDM_SAVE_LEVEL_2, IDM_SAVE_LEVEL_3},
    {IDM_DATA_LEVEL_1, IDM_DATA_LEVEL_2, IDM_DATA_LEVEL_3, IDM_DATA_LEVEL_4},
};

// Compared byte for byte with what GetMenuStringA returns, so these literals must be compiled to
// the code page the program's ANSI calls use. The order is that of kMenu, as one index serves
// both.
const char *kPopupCaptions[] = {"NCデータ(&N)", "被切削材(&W)", "加工(&R)", "設定ファイル(&T)",
                                "表示制御(&P)", "オプション(&O)", "出力(&A)", "ヘルプ(&H)"};

// Flattens one menu level by position without descending: a nested popup gives a single SUB, and
// the caller checks its items separately. A null menu has the count -1, so the result is an empty
// list.
std::vector<int> ItemIds(HMENU menu) {
  std::vector<int> ids;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (GetSubMenu(menu, i))
      ids.push_back(SUB);
    else
      ids.push_back((int)GetMenuItemID(menu, i));  // 0 for a separator
  }
  return ids;
}

// Maps the built program as data for each test: its resources can be read, but none of its code
// runs and its imports are not resolved.
class Resources : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string path = ProgramPath();
    module_ = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // A failure here skips the test body but not TearDown, hence the null check there.
    ASSERT_NE(module_, nullptr) << path;
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }
  HMODULE module_ = nullptr;
};
}  // namespace

// Walks the menu bar by position and takes the next kNested entry whenever an item opens a popup.
TEST_F(Resources, MenuHoldsEveryItemInOrder) {
  HMENU menu = LoadMenuA(module_, MAKEINTRESOURCEA(IDC_PAXLOM));
  ASSERT_NE(menu, nullptr);
  // Fatal, because the loop uses the position to index kMenu and kPopupCaptions.
  ASSERT_EQ(GetMenuItemCount(menu), 8);
  // Runs on across the top-level popups. Popup 2 uses entries 0 to 4, popup 4 entries 5 and 6, and
  // popup 5 entries 7 and 8, which makes 9 at the end.
  size_t nested = 0;
  for (int p = 0; p < 8; ++p) {
    HMENU popup = GetSubMenu(menu, p);
    ASSERT_NE(popup, nullptr) << p;
    char caption[64] = "";
    GetMenuStringA(menu, p, caption, sizeof caption, MF_BYPOSITION);
    EXPECT_STREQ(caption, kPopupCaptions[p]);
    EXPECT_EQ(ItemIds(popup), kMenu[p]) << "popup " << p;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
      HMENU sub = GetSubMenu(popup, i);
      if (!sub) continue;
      // Stops before an unexpected extra popup would index past the end of kNested.
      ASSERT_LT(nested, kNested.size());
      EXPECT_EQ(ItemIds(sub), kNested[nested]) << "popup " << p << " item " << i;
      ++nested;
    }
  }
  // Catches the opposite case, a listed popup that the menu lacks.
  EXPECT_EQ(nested, kNested.size());
  // The menu belongs to no window, so it must be destroyed here; its popups go with it.
  DestroyMenu(menu);
}

TEST_F(Resources, AcceleratorsOpenTheVersionDialog) {
  HACCEL table = LoadAcceleratorsA(module_, MAKEINTRESOURCEA(IDC_PAXLOM));
  ASSERT_NE(table, nullptr);
  // Room for more than the two expected, so a surplus entry shows up in the count instead of being
  // cut off.
  ACCEL entries[8];
  int count = CopyAcceleratorTableA(table, entries, 8);
  ASSERT_EQ(count, 2);
  std::string keys;
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(entries[i].cmd, IDM_VERSION_INFO);
    // FALT set and FVIRTKEY clear: the key is a character code pressed with Alt, not a virtual
    // key. Other flags are ignored.
    EXPECT_EQ(entries[i].fVirt & (FVIRTKEY | FALT), FALT);
    keys += (char)entries[i].key;
  }
  EXPECT_EQ(keys, "?/");
  DestroyAcceleratorTable(table);
}

TEST_F(Resources, ClassNameIconAndCursors) {
  // Ten characters and the terminator; LoadStringA's result doesn't count the terminator.
  char name[11] = "";
  EXPECT_EQ(LoadStringA(module_, IDC_PAXLOM, name, sizeof name), 10);
  EXPECT_STREQ(name, "PAXLOM2000");
  for (int size : {32, 16}) {
    HANDLE icon = LoadImageA(module_, MAKEINTRESOURCEA(IDI_PAXLOM), IMAGE_ICON, size, size, 0);
    EXPECT_NE(icon, nullptr) << size;
    // Loaded without LR_SHARED, so the handle is the test's to destroy.
    if (icon) DestroyIcon((HICON)icon);
  }
  const int cursors[] = {238, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249,
                         250, 251, 252, 253, 254, 255, 257, 258, 265, 266};
  for (int id : cursors) {
    // With zero sizes, LR_DEFAULTSIZE asks for the system's cursor size.
    HANDLE cursor = LoadImageA(module_, MAKEINTRESOURCEA(id), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE);
    EXPECT_NE(cursor, nullptr) << id;
    if (cursor) DestroyCursor((HCURSOR)cursor);
  }
}

// The view popup's items are these pictures alone, so each must be there.
TEST_F(Resources, ViewPopupPictures) {
  for (int id : {149, 150, 151, 152, 153, 154, 155, 228, 260, 264, 270}) {
    HBITMAP picture = LoadBitmapA(module_, MAKEINTRESOURCEA(id));
    ASSERT_NE(picture, nullptr) << id;
    // Zeroed first, so a failed GetObjectA shows as a wrong size.
    BITMAP info = {};
    GetObjectA(picture, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 36) << id;
    EXPECT_EQ(info.bmHeight, 36) << id;
    DeleteObject(picture);
  }
}
