// The comparison with the basic model selects the view's clip region into
// the device context it is given (a DIB section here).
#include <windows.h>

#include <vector>

#include "../work/grid_test_support.h"
#include "dib_test_support.h"
#include "defs/define_settings.h"
#include "mainwnd/main_window_win.h"
#include "work/compare.h"
#include "work/work_shell.h"

TEST(CompareClip, TheViewsClipRegionGoesIntoTheDeviceContext) {
  ResetGridTestState();
  ASSERT_EQ(BuildGrid(3, 1, 1.0), 1);
  ASSERT_EQ(EnsureBasicModelGrid(), 1);
  const float work[3] = {2.0f, 0.5f, 1.25f};
  for (int i = 0; i < 3; i++) gHeights[i] = work[i], gCellAttrs[i] = 0, gBasicHeights[i] = 1.0f;
  gDifferenceArea = 1;
  gDifferenceMargin = 0.5;
  gDifferenceDirection = 0;
  gDifferencePenColor = 0;
  gDifferenceRecolor = 1;

  void *bits = nullptr;
  HBITMAP dib = CreateTopDownDib(100, 80, &bits);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
  gViewClipRgn = CreateRectRgn(10, 20, 50, 60);
  InstallWorkWindowHooks();
  std::vector<int32_t> mask(3, 9);
  EXPECT_EQ(CompareWithBasicModel(dc, mask.data()), 0);
  RECT box = {};
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 20);
  EXPECT_EQ(box.right, 50);
  EXPECT_EQ(box.bottom, 60);
  // Drawing on the DC now stays inside the view.
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT all = {0, 0, 100, 80};
  FillRect(dc, &all, red);
  const uint32_t *pixels = static_cast<const uint32_t *>(bits);
  EXPECT_EQ(pixels[30 * 100 + 20] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(pixels[5 * 100 + 5] & 0xFFFFFF, 0u);
  // And the comparison itself ran: only the first cell lies above 1 + 0.5.
  EXPECT_EQ(mask[0], 1);
  EXPECT_EQ(mask[1], 0);
  EXPECT_EQ(mask[2], 0);
  EXPECT_EQ(gCellAttrs[0], CELL_ATTR_PENKI);

  DeleteObject(red);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(dib);
  DeleteObject(gViewClipRgn);
  gViewClipRgn = nullptr;
  gWorkShellHooks = WorkShellHooks{};
  FreeBasicModelGrid();
  ResetGridTestState();
}
