// Stand-ins of pending_panel.h.
#include "mainwnd/pending_panel.h"

#include "app/command_line.h"       // gBatchMode
#include "app/menus.h"
#include "port/port.h"
#include "view/info_panel.h"
#include "view/view_drag.h"  // gCursorPos

int32_t gPanelButton = 0;
double gPanelRepeatStep = 1.0;
uintptr_t gPanelRepeatTimerId = 0;

namespace {
int IsIn(const ScreenRect &r, const ScreenPoint &p) { return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom; }

int HitsPanelBox(const ScreenPoint &p) {
  const ScreenRect *singles[] = {&gPanelRectTitle, &gPanelRectControlPoint, &gPanelRectDCode, &gPanelRectHCode,
                                 &gPanelRectWorkpiece, &gPanelRectGet, &gPanelRectPut, &gPanelRectNone,
                                 &gPanelRectM01, &gPanelRectSingle, &gPanelRectDefine, &gPanelRectGo,
                                 &gPanelRectEsc};
  for (const ScreenRect *r : singles)
    if (IsIn(*r, p)) return 1;
  for (int i = 0; i < 3; i++)
    if (IsIn(gPanelRectsAxisLabel[i], p) || IsIn(gPanelRectsPosition[i], p) || IsIn(gPanelRectsPlus[i], p) ||
        IsIn(gPanelRectsMinus[i], p))
      return 1;
  for (int i = 2; i <= 4; i++)
    if (IsIn(gPanelRectsMeasure[i], p) || IsIn(gPanelRectsMeasureValues[i], p)) return 1;
  const ScreenRect ncLine = {gPanelRectNcName.left, gPanelRectNcName.top, gPanelRectNcText.right,
                             gPanelRectNcText.bottom};
  const ScreenRect workRow = {gPanelRectsWork[0].left, gPanelRectsWork[0].top, gPanelRectsWorkValues[0].right,
                              gPanelRectsWork[0].bottom};
  return IsIn(ncLine, p) || IsIn(workRow, p);
}
}  // namespace

int PressPanelField(WindowHandle) {
  if (!HitsPanelBox(gCursorPos)) return 0;
  if (!gBatchMode)
    ShowMessageBox("PAXLOM2000",
                   gEnglishUi ? "The buttons of the information panel are not available in this version."
                              : "情報パネルのボタンはこの版では使えません。",
                   MSGBOX_OK | MSGBOX_TOPMOST);
  return 1;
}

void ReleasePanelButton(WindowHandle) { gPanelButton = 0; }
