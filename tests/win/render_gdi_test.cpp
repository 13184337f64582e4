// The shaded picture drawn with GDI: pixels sampled inside the faces of a
// block rendered into a 32-bit DIB section, the same block painted into a
// window, the life cycle of the GDI objects, the cursor resources of
// paxlom.exe, and full renders of large grids (their time is printed).
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "win/program_support.h"
#include "../view/render_test_support.h"
#include "dib_test_support.h"
#include "mainwnd/main_window_win.h"
#include "view/render_gdi.h"
#include "view/shade_gdi.h"
#include "work/projection.h"

namespace {

const COLORREF kWork = RGB(200, 100, 50);
const COLORREF kBackground = RGB(230, 240, 250);

// Off-screen picture: a top-down 32-bit DIB section selected into gMemDc.
class DibRender : public GridTest {
 protected:
  static const int kWidth = 400, kHeight = 300;
  uint32_t *bits_ = nullptr;

  void SetUp() override {
    GridTest::SetUp();
    ResetRenderTestState();
    gPenColors[0] = kWork;
    gBackgroundColor = kBackground;
    CreateGdiResources(GetModuleHandleA(nullptr));
    bits_ = MakeDibPicture(kWidth, kHeight);
    ASSERT_NE(bits_, nullptr);
  }
  void TearDown() override {
    DeleteGdiResources();  // also the DC, the DIB section and the clip region
    GridTest::TearDown();
  }
  // The block: 11 x 11 nodes, pitch 10, top 10, base 0, no perspective,
  // in the view (20, 10)-(380, 290).
  void Scene(float turn, float tilt) {
    ASSERT_EQ(BuildBlockScene({11, 11, 10.0, 10.0, 0.0, turn, tilt, {20, 10, 380, 290}}), 1);
    if (gViewClipRgn) DeleteObject(gViewClipRgn);
    gViewClipRgn = CreateRectRgn(20, 10, 380, 290);
  }
  COLORREF PixelAt(int x, int y) {
    GdiFlush();
    uint32_t v = bits_[y * kWidth + x];
    return RGB(v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF);
  }
  COLORREF PixelAtPoint(double x, double y, double z) {
    int32_t sx, sy;
    ProjectPointInt(x, y, z, &sx, &sy);
    return PixelAt(sx, sy);
  }
  // As the paint does: polygons filled without outlines.
  void Render() {
    SelectObject(gMemDc, gNullPen);
    BeginShadedRender();
    if (gWorkState == WORK_STATE_MODIFIED)
      RenderHeightMapShaded(gGridCountX, gGridCountY, gGridCellCount, gGridLastX, gGridLastY);
    else
      RenderUniformBlock();
  }
};

std::string Hex(COLORREF c) {
  char s[16];
  snprintf(s, sizeof s, "(%d,%d,%d)", GetRValue(c), GetGValue(c), GetBValue(c));
  return s;
}

}  // namespace

// Top face shade 25 (the colour itself), the walls shade 0 (40 %).
TEST_F(DibRender, BlockFacesUniformAndShaded) {
  for (int state : {WORK_STATE_UNIFORM, WORK_STATE_MODIFIED}) {
    Scene(315, 45);
    gWorkState = state;
    ProjectGridToScreen();
    Render();
    EXPECT_EQ(Hex(PixelAtPoint(50, 50, 10)), Hex(kWork)) << "top, state " << state;
    EXPECT_EQ(Hex(PixelAtPoint(50, 0, 5)), Hex(RGB(80, 40, 20))) << "front wall, state " << state;
    EXPECT_EQ(Hex(PixelAtPoint(100, 50, 5)), Hex(RGB(80, 40, 20))) << "side wall, state " << state;
    EXPECT_EQ(Hex(PixelAt(24, 14)), Hex(kBackground)) << "view corner, state " << state;
    EXPECT_EQ(Hex(PixelAt(5, 5)), Hex(kBackground)) << "outside the view, state " << state;
  }
}

// Seen from straight above the top face takes the highlight: white.
TEST_F(DibRender, TopFromAboveIsWhite) {
  Scene(315, 0);
  Render();
  EXPECT_EQ(Hex(PixelAtPoint(50, 50, 10)), Hex(RGB(255, 255, 255)));
}

TEST_F(DibRender, MarkedQuadInTheMarkColour) {
  Scene(315, 45);
  gWorkState = WORK_STATE_MODIFIED;
  for (int k : {5 * 11 + 5, 5 * 11 + 6, 6 * 11 + 5, 6 * 11 + 6}) gCellAttrs[k] = CELL_ATTR_PENKI;
  // A 2 mm pit in another quad: its faces are not level.
  gHeights[2 * 11 + 2] = 8;
  ProjectGridToScreen();
  Render();
  EXPECT_EQ(Hex(PixelAtPoint(55, 55, 10)), Hex(gPenkiColor));
  EXPECT_EQ(Hex(PixelAtPoint(75, 75, 10)), Hex(kWork));
  EXPECT_NE(Hex(PixelAtPoint(20, 20, 9.5)), Hex(kWork));
}

TEST_F(DibRender, MeshModeDrawsLinesOnly) {
  Scene(315, 45);
  gMeshMode = 1;
  gWorkState = WORK_STATE_MODIFIED;
  Render();
  EXPECT_EQ(Hex(PixelAtPoint(55, 55, 10)), Hex(kBackground));  // inside a cell: nothing filled
  int32_t sx, sy;
  ProjectPointInt(50, 50, 10, &sx, &sy);  // a node: lines cross here
  EXPECT_EQ(Hex(PixelAt(sx, sy)), Hex(kWork));
}

// Every object CreateGdiResources made is gone after DeleteGdiResources.
TEST(GdiResources, CreateDeleteCycleLeavesNothing) {
  ResetRenderTestState();
  DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  CreateGdiResources(GetModuleHandleA(nullptr));
  std::vector<HGDIOBJ> made(gShadeBrushes, gShadeBrushes + SHADE_BRUSH_COUNT);
  // (The null pen is left out: Wine hands out its stock null pen for it.)
  for (HPEN p : {gRedPen, gRedDotPen2, gWorkPen, gToolPen, gCutPathDashPen, gMinusPen}) made.push_back(p);
  made.push_back(gBackgroundBrush);
  for (HGDIOBJ h : made) ASSERT_NE(GetObjectType(h), 0u);
  EXPECT_EQ(GetObjectType(gShadeBrushes[0]), (DWORD)OBJ_BRUSH);
  DeleteGdiResources();
  for (HGDIOBJ h : made) EXPECT_EQ(GetObjectType(h), 0u);
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
  EXPECT_EQ(gShadeBrushes[0], nullptr);
}

TEST(GdiResources, RampBrushesCarryTheRampColours) {
  ResetRenderTestState();
  gPenColors[0] = kWork;
  gColorMode = COLOR_MODE_CUT_SIDE;
  CreateGdiResources(GetModuleHandleA(nullptr));
  struct Case {
    int brush;
    COLORREF colour;
  } cases[] = {{0, RGB(80, 40, 20)}, {25, kWork}, {49, RGB(255, 255, 255)}, {125, gUpCutColor},
               {175, gDownCutColor}, {275, gPenColors[4]}, {475, gPenkiColor}, {525, RGB(255, 0, 0)}};
  for (const Case &c : cases) {
    LOGBRUSH lb = {};
    ASSERT_EQ(GetObjectA(gShadeBrushes[c.brush], sizeof lb, &lb), (int)sizeof lb);
    EXPECT_EQ(Hex(lb.lbColor), Hex(c.colour)) << c.brush;
  }
  DeleteGdiResources();
}

TEST(GdiResources, ProgramHoldsEveryViewCursor) {
  std::string exe = ProgramPath();
  HMODULE program = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr) << exe;
  for (int id : {238, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255, 257, 258, 265,
                 266})
    EXPECT_NE(FindResourceA(program, MAKEINTRESOURCEA(id), (LPCSTR)RT_GROUP_CURSOR), nullptr) << id;
  FreeLibrary(program);
}

namespace {

// The main window's view messages, as paxlom.exe routes them.
LRESULT CALLBACK ViewWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      HandleCreate(hwnd);
      return 0;
    case WM_SIZE:
      HandleSize(hwnd);
      return 0;
    case WM_PAINT:
      PaintMainView(hwnd);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void PumpFor(int ms) {
  DWORD end = GetTickCount() + ms;
  MSG msg;
  while ((int)(end - GetTickCount()) > 0) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(10);
  }
}

}  // namespace

// The block defined through the work-grid functions and painted by the view's
// WM_PAINT handler into a window. PAXLOM_SHOW_MS keeps the window up that long
// (for a screenshot).
TEST(ViewWindow, PaintsAShadedBlock) {
  ResetRenderTestState();
  gPenColors[0] = kWork;
  CreateGdiResources(GetModuleHandleA(nullptr));
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ViewWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
  wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
  wc.lpszClassName = "PaxlomViewTest";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND hwnd = CreateWindowExA(0, wc.lpszClassName, "PAXLOM2000", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                              nullptr, wc.hInstance, nullptr);
  ASSERT_NE(hwnd, nullptr);

  ASSERT_EQ(BuildGrid(11, 11, 10.0), 1);
  gWorkTopZ = 10;
  gWorkBaseZ = 0;
  gWorkState = WORK_STATE_EMPTY;
  ResetHeightMap();
  ClearAttributeLayers();
  gPerspective = 0;
  ShowWindow(hwnd, SW_SHOW);
  HandleSize(hwnd);
  UpdateViewRotation();
  FitViewToWindow();
  ProjectGridToScreen();
  gRerender = 1;
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
  EXPECT_EQ(gRerender, 0);
  PumpFor(200);

  HDC window = GetDC(hwnd);
  int32_t sx, sy;
  ProjectPointInt(50, 50, 10, &sx, &sy);
  EXPECT_EQ(Hex(GetPixel(window, sx, sy)), Hex(kWork));
  ProjectPointInt(50, 0, 5, &sx, &sy);
  EXPECT_EQ(Hex(GetPixel(window, sx, sy)), Hex(RGB(80, 40, 20)));
  EXPECT_EQ(Hex(GetPixel(window, gViewRect.left + 3, gViewRect.top + 3)), Hex(gBackgroundColor));
  ReleaseDC(hwnd, window);

  if (const char *show = getenv("PAXLOM_SHOW_MS")) PumpFor(atoi(show));
  DestroyWindow(hwnd);
  UnregisterClassA(wc.lpszClassName, wc.hInstance);
  DeleteGdiResources();
}

// Full renders of large grids at fit-to-window into a 1024 x 768 picture,
// with the level of detail and at every cell.
// The times are printed for the record; they are not asserted.
TEST_F(DibRender, LargeGridsAtFitToWindow) {
  DeleteGdiResources();
  CreateGdiResources(GetModuleHandleA(nullptr));
  uint32_t *bits = MakeDibPicture(1024, 768);
  gViewClipRgn = CreateRectRgn(140, 15, 1024, 768);
  struct Case {
    int n, detail;  // detail 0: every cell
  } cases[] = {{1000, 1}, {2000, 1}, {1000, 0}};
  for (const Case &c : cases) {
    const int n = c.n;
    ASSERT_EQ(BuildBlockScene({n, n, 0.5, 20.0, 0.0, 315, 45, {140, 15, 1024, 768}}), 1);
    if (!c.detail) ComputeDrawStep(0);
    for (int r = 0; r < n; r++)
      for (int c = 0; c < n; c++) gHeights[r * n + c] = (float)(15 + 3 * std::sin(c * 0.01) * std::cos(r * 0.013));
    gWorkState = WORK_STATE_MODIFIED;
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    ProjectGridToScreen();
    Render();
    GdiFlush();
    QueryPerformanceCounter(&t1);
    double ms = 1000.0 * (t1.QuadPart - t0.QuadPart) / f.QuadPart;
    printf("full render %dx%d at fit (step %d): %.1f ms\n", n, n, gDrawBlockCells, ms);
    int32_t sx, sy;
    ProjectPointInt(n * 0.25, n * 0.25, gHeights[n / 2 * n + n / 2], &sx, &sy);
    uint32_t v = bits[sy * 1024 + sx];
    EXPECT_NE(v & 0xFFFFFF, 0xE6F0FAu) << "the work is drawn at the centre";
  }
}
