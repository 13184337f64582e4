// GDI side of the information panel: the status-text boxes (DrawStatusTextA
// of the common controls), the controller name, the coloured NC line texts
// and the panel font, all on gPaint's DC.
#include <windows.h>
#include <commctrl.h>

#include "mainwnd/main_window_win.h"
#include "view/info_panel.h"

namespace {
RECT ToRect(const ScreenRect &r) { return RECT{r.left, r.top, r.right, r.bottom}; }
HGDIOBJ gPanelOldFont = nullptr;
}  // namespace

void DrawPanelBox(const ScreenRect &box, const char *text, int style) {
  RECT rect = ToRect(box);
  DrawStatusTextA(gPaint.hdc, &rect, text, style);
}

void DrawPanelTitle(const ScreenRect &box, const char *text, int length, const int32_t textRgb[3],
                    const int32_t backRgb[3]) {
  HDC dc = gPaint.hdc;
  RECT rect = ToRect(box);
  COLORREF oldText = SetTextColor(dc, RGB(textRgb[0], textRgb[1], textRgb[2]));
  COLORREF oldBack = SetBkColor(dc, RGB(backRgb[0], backRgb[1], backRgb[2]));
  int oldMode = SetBkMode(dc, OPAQUE);
  // The shop's own name: an "&" in it is a character, not a mnemonic.
  DrawTextA(dc, text, length, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetBkMode(dc, oldMode);
  SetBkColor(dc, oldBack);
  SetTextColor(dc, oldText);
}

void DrawPanelText(const ScreenRect &box, const char *text, uint32_t colour, int rightAligned) {
  HDC dc = gPaint.hdc;
  RECT rect = ToRect(box);
  COLORREF oldText = SetTextColor(dc, colour);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  DrawTextA(dc, text, -1, &rect, (rightAligned ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldText);
}

int MeasurePanelText(const char *text) {
  SIZE size = {0, 0};
  GetTextExtentPoint32A(gPaint.hdc, text, lstrlenA(text), &size);
  return size.cx;
}

void GetPanelClientRect(ScreenRect *client) {
  *client = ScreenRect{gClientRect.left, gClientRect.top, gClientRect.right, gClientRect.bottom};
}

void SelectPanelFont(int on) {
  if (on) {
    gPanelOldFont = gPanelFont ? SelectObject(gPaint.hdc, gPanelFont) : nullptr;
  } else if (gPanelOldFont) {
    SelectObject(gPaint.hdc, gPanelOldFont);
    gPanelOldFont = nullptr;
  }
}
