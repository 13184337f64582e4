// GDI side of the tool panel: the primitives of tool_panel.h on the tool
// window's DC (status-text boxes of the common controls, stock and DC pens
// and brushes, the panel font) and the window title.
#include <windows.h>
#include <commctrl.h>

#include "mainwnd/main_window.h"      // gToolBrowserDlg
#include "mainwnd/main_window_win.h"  // gPanelFont
#include "view/tool_panel.h"

namespace {

HDC Dc(DrawSurface dc) { return static_cast<HDC>(dc); }
RECT ToRect(const ScreenRect &r) { return RECT{r.left, r.top, r.right, r.bottom}; }

HGDIOBJ gOldFont = nullptr;
int gOldBkMode = 0;

// A 1-pixel pen of the colour: the stock ones for white and black, the DC
// pen otherwise, so that nothing is created per line.
HGDIOBJ SelectPen(HDC dc, uint32_t colour) {
  if (colour == TOOL_PANEL_WHITE) return SelectObject(dc, GetStockObject(WHITE_PEN));
  if (colour == TOOL_PANEL_BLACK) return SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ old = SelectObject(dc, GetStockObject(DC_PEN));
  SetDCPenColor(dc, colour);
  return old;
}

}  // namespace

DrawSurface BeginToolPanelDc() {
  HWND window = static_cast<HWND>(gToolBrowserDlg);
  if (!window) return nullptr;
  HDC dc = GetDC(window);
  if (!dc) return nullptr;
  gOldFont = gPanelFont ? SelectObject(dc, gPanelFont) : nullptr;
  gOldBkMode = SetBkMode(dc, TRANSPARENT);
  return dc;
}

void EndToolPanelDc(DrawSurface surface) {
  HDC dc = Dc(surface);
  if (gOldFont) SelectObject(dc, gOldFont);
  gOldFont = nullptr;
  SetBkMode(dc, gOldBkMode);
  ReleaseDC(static_cast<HWND>(gToolBrowserDlg), dc);
}

void SetToolPanelTitle(const char *title) {
  if (gToolBrowserDlg) SetWindowTextA(static_cast<HWND>(gToolBrowserDlg), title);
}

void ToolPanelStatusBox(DrawSurface dc, const ScreenRect &box, const char *text, int style) {
  RECT rect = ToRect(box);
  DrawStatusTextA(Dc(dc), &rect, text, style);
}

void ToolPanelFill(DrawSurface surface, const ScreenRect &box, uint32_t colour) {
  HDC dc = Dc(surface);
  RECT rect = ToRect(box);
  if (colour == TOOL_PANEL_BLACK) {
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  } else if (colour == TOOL_PANEL_GREY) {
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  } else {
    COLORREF old = SetDCBrushColor(dc, colour);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetDCBrushColor(dc, old);
  }
}

void ToolPanelPolyline(DrawSurface surface, const ScreenPoint *points, int count, uint32_t colour) {
  if (count < 2) return;
  HDC dc = Dc(surface);
  HGDIOBJ old = SelectPen(dc, colour);
  MoveToEx(dc, points[0].x, points[0].y, nullptr);
  for (int i = 1; i < count; i++) LineTo(dc, points[i].x, points[i].y);
  SelectObject(dc, old);
}

void ToolPanelQuad(DrawSurface surface, const ScreenPoint q[4]) {
  HDC dc = Dc(surface);
  HGDIOBJ oldPen = SelectPen(dc, TOOL_PANEL_GREY);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(GRAY_BRUSH));
  POINT p[4];
  for (int i = 0; i < 4; i++) p[i] = POINT{q[i].x, q[i].y};
  Polygon(dc, p, 4);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

void ToolPanelPixel(DrawSurface dc, int x, int y, uint32_t colour) { SetPixelV(Dc(dc), x, y, colour); }

void ToolPanelText(DrawSurface surface, const ScreenRect &box, const char *text, uint32_t colour, int align) {
  HDC dc = Dc(surface);
  RECT rect = ToRect(box);
  COLORREF old = SetTextColor(dc, colour);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP;
  format |= align == TOOL_TEXT_RIGHT ? DT_RIGHT : align == TOOL_TEXT_CENTRE ? DT_CENTER : DT_LEFT;
  DrawTextA(dc, text, -1, &rect, format);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, old);
}

void ToolPanelArc(DrawSurface surface, const ScreenRect &box, ScreenPoint from, ScreenPoint to) {
  HDC dc = Dc(surface);
  HGDIOBJ old = SelectPen(dc, TOOL_PANEL_BLACK);
  Arc(dc, box.left, box.top, box.right, box.bottom, from.x, from.y, to.x, to.y);
  SelectObject(dc, old);
}

void ToolPanelClip(DrawSurface surface, const ScreenRect *box) {
  HDC dc = Dc(surface);
  if (!box) {
    SelectClipRgn(dc, nullptr);
    return;
  }
  HRGN region = CreateRectRgn(box->left, box->top, box->right, box->bottom);
  SelectClipRgn(dc, region);
  DeleteObject(region);
}
