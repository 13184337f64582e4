// The tool panel drawn with GDI on a DIB section: the large view's black
// ground, the white outline and the grey holder where the scale puts them,
// the grey slot of the current tool, the red slot text, the DC left as it
// was; and on a real window, its title. The picture is also written as
// "paxlom-tool-panel.png" in the temporary folder to look at.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../defs/tool_test_support.h"
#include "defs/colors.h"
#include "dib_test_support.h"
#include "mainwnd/main_window.h"
#include "view/png_snapshot.h"
#include "view/tool_panel.h"

namespace {

const int kW = 430, kH = 400;
const uint32_t kDialog = 0xC0C0C0;

class ToolPanelGdi : public testing::Test {
 protected:
  uint32_t *bits_ = nullptr;

  void SetUp() override {
    ResetToolGlobals();
    ResetToolPanelState();
    gBatchMode = 0;
    gEnglishUi = 0;
    gMaxMagazine = 20;
    ASSERT_EQ(AllocateToolTables(), 1);
    gMaxToolUsed = 11;
    bits_ = MakeDibPicture(kW, kH);
    for (int i = 0; i < kW * kH; i++) bits_[i] = kDialog;
    gToolPanelViewRect = ScreenRect{5, 5, 205, 255};
    for (int i = 0; i < TOOL_PANEL_SLOTS; i++) gToolPanelSlotRects[i] = ScreenRect{5 + 38 * i, 300, 41 + 38 * i, 390};

    Tool(1, TOOL_KIND_BALL, 10, 5, LENGTH_KIND_PLAIN, 40);
    // The current tool: a bull nose on a neck (20, taper 5, shank 16) under
    // a holder step of 30 x 20.
    Tool(2, TOOL_KIND_BULL, 10, 2, LENGTH_KIND_NECK, 50);
    gToolLengths[2].neckLength = 20;
    gToolLengths[2].taperLength = 5;
    gToolLengths[2].shankDiameter = 16;
    ArborRecord &a = gToolArbors[2];
    a.present = 1;
    a.stepCount = 1;
    a.diameters[0] = 30;
    a.lengths[0] = 20;
    gToolShifts[2] = 10;
    gToolPens[2] = 3;
    ToolRecord &taper = Tool(3, TOOL_KIND_TAPER_BALL, 4, 1, LENGTH_KIND_PLAIN, 30);
    taper.sideAngle = 5;
    taper.cuttingLength = 15;
    ToolRecord &oval = Tool(4, TOOL_KIND_OVAL, 10, 1, LENGTH_KIND_PLAIN, 30);
    oval.cornerCentreRadius = 6;
    oval.cornerCentreHeight = 3;
    ToolRecord &disc = Tool(5, TOOL_KIND_7, 20, 0.5f, LENGTH_KIND_PLAIN, 40);
    disc.extraRadius = 1;
    disc.extraValue1 = 4;
    disc.extraValue2 = 8;
    Tool(6, TOOL_KIND_FLAT, 8, 0, LENGTH_KIND_NONE, 0);
    gCurrentToolNo = 2;
    gInitialToolNo = 3;
    ASSERT_EQ(SelectTool(2, 0, 0), 1);
  }
  void TearDown() override {
    DeleteDC(gMemDc);
    DeleteObject(gMemBitmap);
    gMemDc = nullptr;
    gMemBitmap = nullptr;
    ResetToolGlobals();
    ResetToolPanelState();
  }

  ToolRecord &Tool(int n, int kind, float d, float r, int lengthKind, float length) {
    ToolRecord &t = gToolRecords[n];
    t.defined = 1;
    t.kind = kind;
    t.diameter = d;
    t.cornerRadius = r;
    gToolLengths[n].kind = lengthKind;
    gToolLengths[n].length = length;
    return t;
  }
  uint32_t At(int x, int y) const { return bits_[y * kW + x] & 0xFFFFFF; }
  int CountIn(int left, int top, int right, int bottom, bool (*test)(uint32_t)) const {
    int n = 0;
    for (int y = top; y < bottom; y++)
      for (int x = left; x < right; x++) n += test(At(x, y));
    return n;
  }
};

TEST_F(ToolPanelGdi, PanelPixels) {
  HGDIOBJ pen = GetCurrentObject(gMemDc, OBJ_PEN), brush = GetCurrentObject(gMemDc, OBJ_BRUSH);
  // The panel font as the main window makes it, as on the tool window's DC.
  HFONT font = CreateFontA(13, 0, 0, 0, 0, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, nullptr);
  HGDIOBJ oldFont = SelectObject(gMemDc, font);
  SetBkMode(gMemDc, TRANSPARENT);
  PaintToolPanelOn(gMemDc, 3);
  GdiFlush();

  char folder[MAX_PATH];
  GetTempPathA(sizeof folder, folder);
  std::string png = std::string(folder) + "paxlom-tool-panel.png";
  EXPECT_EQ(SaveViewImagePng(png.c_str(), gMemDc, 0, 0, kW, kH), 1);
  printf("tool panel picture: %s\n", png.c_str());

  // Large view 200 x 250: w 30, h 70, scale min(240/70, 190/30) about
  // (105, 250). The shank's right side at 105 + trunc(8 S + 0.5) = 132 from
  // y 250 - 86 up to 250 - 171; the holder step 2 x 51 wide above it.
  EXPECT_EQ(At(10, 200), 0x000000u);
  EXPECT_EQ(At(132, 120), 0xFFFFFFu);
  EXPECT_EQ(At(78, 120), 0xFFFFFFu);  // the left side mirrored at 105 - 27
  EXPECT_EQ(At(105, 120), 0x000000u);
  EXPECT_EQ(At(105, 40), 0x808080u);
  EXPECT_EQ(At(60, 40), 0x808080u);
  EXPECT_EQ(At(50, 40), 0x000000u);
  // The shift mark in pen 3's colour at 250 - trunc(10 S).
  const uint32_t pen3 = gPenColors[3];
  const uint32_t mark = (pen3 & 0xFF) << 16 | (pen3 & 0xFF00) | (pen3 >> 16 & 0xFF);
  EXPECT_EQ(At(105, 250 - 34), mark);
  EXPECT_EQ(At(107, 250 - 32), mark);

  // Slots show 9 10 11 1 2 3 ...: the current tool 2 in slot 4 is grey with
  // "使用中" in red; tool 11 (slot 2) is undefined and black.
  EXPECT_EQ(At(5 + 38 * 4 + 3, 303), 0x808080u);
  EXPECT_EQ(At(5 + 38 * 2 + 3, 303), 0x000000u);
  auto red = [](uint32_t c) { return (c >> 16) > 0xC0 && (c & 0xFFFF) < 0x4040; };
  EXPECT_GT(CountIn(5 + 38 * 4, 315, 41 + 38 * 4, 375, red), 10);
  // The other tools are drawn in white in their slots.
  auto white = [](uint32_t c) { return c == 0xFFFFFF; };
  EXPECT_GT(CountIn(5 + 38 * 5, 300, 41 + 38 * 5, 390, white), 20);
  EXPECT_GT(CountIn(5 + 38 * 7, 300, 41 + 38 * 7, 390, white), 20);
  // The parameter rows right of the large view are status boxes, not black.
  EXPECT_NE(At(212, 12), 0x000000u);

  EXPECT_EQ(GetCurrentObject(gMemDc, OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(gMemDc, OBJ_BRUSH), brush);
  SelectObject(gMemDc, oldFont);
  DeleteObject(font);
}

TEST_F(ToolPanelGdi, WindowTitle) {
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, kW, kH, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  gToolBrowserDlg = window;
  gEnglishUi = 1;
  snprintf(gToolTablePath, sizeof gToolTablePath, "C:\\shop\\tools.ttl");
  PaintToolPanel(3);
  char title[400] = "";
  GetWindowTextA(window, title, sizeof title);
  const std::string want = "Bull End mill(Arbor Exists) in C:\\shop\\tools.ttl Move Pitch=";
  EXPECT_EQ(std::string(title).substr(0, want.size()), want);
  gToolBrowserDlg = nullptr;
  DestroyWindow(window);
}

}  // namespace
