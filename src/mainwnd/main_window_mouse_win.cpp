// The main window's mouse messages and view timers: the left press, drag
// and release in each mouse mode, the right button (temporary panning, the
// view popup, the origin popup), the zoom box of the Z key, the wheel, and
// the spin and wheel-settle timers. The rules without a window are in
// mouse_modes.cpp; the drags, picks and zooms themselves are the view's.
//
// The button and Ctrl state of a mouse message is taken from its wParam
// (MK_ flags), which is the state when the message was made.
#include <windows.h>

#include "../../resources/resource.h"
#include "app/command_line.h"
#include "app/editor_link.h"
#include "app/menus.h"
#include "app/origin_popup.h"
#include "app/plugin_loader.h"  // gReadPlugins, gReadPluginIndex
#include "app/progress.h"       // gPumpDepth
#include "app/sounds.h"
#include "app/sysinfo.h"
#include "app/title_paths.h"  // StopViewSpin
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "mainwnd/commands.h"  // gCommandHooks
#include "mainwnd/main_window_win.h"
#include "mainwnd/mouse_modes.h"
#include "mainwnd/nc_commands.h"
#include "mainwnd/panel_clicks.h"
#include "mainwnd/run_driver.h"  // gRunMode
#include "nc/interpreter.h"
#include "nc/nc_source.h"  // gJumpLine, gNcFilePath
#include "port/port.h"
#include "view/info_panel.h"
#include "view/paths.h"
#include "view/picking.h"
#include "view/quad_color.h"
#include "view/shade_gdi.h"
#include "view/strokes.h"
#include "view/tool_outline.h"
#include "view/view_drag.h"
#include "work/model_load.h"
#include "work/work_grid.h"

namespace {

HCURSOR ModeCursor(int mode) {
  switch (mode) {
    case MOUSE_MODE_MEASURE: return gMeasureCursor;
    case MOUSE_MODE_WELDING: return gWeldingCursor;
    case MOUSE_MODE_GRINDER: return gGrinderCursor;
    case MOUSE_MODE_PAPER: return gPaperCursor;
    case MOUSE_MODE_INSPECT: return gInspectCursor;
    case MOUSE_MODE_BRUSH: return gBrushCursor;
    case MOUSE_MODE_HERA: return gHeraCursor;
    case MOUSE_MODE_WATCH_SURFACE: return gWatchSurfaceCursor;
    case MOUSE_MODE_WATCH_CELL: return gWatchCellCursor;
    case MOUSE_MODE_ZOOM: return gZoomCursor;
    case MOUSE_MODE_PAN: return gPanCursor;
    case MOUSE_MODE_LIGHT: return gLightCursor;
    default: return gRotateCursor;
  }
}

void SetModeCursor(int mode, int kind) {
  if (kind == CURSOR_KIND_IDLE && mode >= MOUSE_MODE_BRUSH && mode <= MOUSE_MODE_WATCH_CELL) {
    SetViewCursor(gInspectCursor);
    return;
  }
  SetViewCursor(kind == CURSOR_KIND_ARROW ? gArrowCursor : ModeCursor(mode));
}

int IsCtrlKeyDown() { return GetAsyncKeyState(VK_CONTROL) != 0; }

HWND sMouseWindow = nullptr;

void PostKeyToWindow(int vk) {
  if (sMouseWindow) PostMessageA(sMouseWindow, WM_KEYDOWN, (WPARAM)vk, 1);
}

void DrawPointPanelOnWindow() {
  if (!sMouseWindow) return;
  BeginViewDc(sMouseWindow);
  DrawPointPanel();
  // An emptied list shows no distances of the old one either.
  DrawMeasurePanel();
  EndViewDc(sMouseWindow);
}

// A hand tool changed cells: they can be painted over again.
void EnablePaintAll() {
  if (gCommandHooks.enableCommand) gCommandHooks.enableCommand(IDM_WORK_PAINT_ALL, 1);
}

void ShowGrinderCursor() { SetViewCursor(gGrinderActiveCursor); }

void InstallHooksFor(HWND hwnd) {
  sMouseWindow = hwnd;
  gInputHooks.setModeCursor = SetModeCursor;
  gInputHooks.isCtrlDown = IsCtrlKeyDown;
  gInputHooks.drawPointPanel = DrawPointPanelOnWindow;
  gInputHooks.postKey = PostKeyToWindow;
  gStrokeHooks.enablePaintAll = EnablePaintAll;
  gStrokeHooks.showGrinderCursor = ShowGrinderCursor;
}

ScreenPoint CursorInClient(HWND hwnd) {
  ScreenPoint p;
  GetCursorClientPoint(hwnd, &p);
  return p;
}

void RerenderView(HWND hwnd) {
  RECT view = {gViewRect.left, gViewRect.top, gViewRect.right, gViewRect.bottom};
  InvalidateRect(hwnd, &view, TRUE);
  UpdateWindow(hwnd);
}

void ProjectAndRerender(HWND hwnd) {
  ProjectGridToScreen();
  RerenderView(hwnd);
}

// What a drag draws instead of a new picture: the old picture with the
// tool, the triad and the work box or the light vector over it.
enum { OVER_NONE = 0, OVER_WORK_BOX = 1, OVER_LIGHT = 2 };
void DrawOverCopiedPicture(HWND hwnd, int over) {
  BeginViewDc(hwnd);
  HDC dc = gPaint.hdc;
  BitBlt(dc, gViewRect.left, gViewRect.top, gViewWidth, gViewHeight, gMemDc, gViewRect.left, gViewRect.top, SRCCOPY);
  if (gToolDisplay && gWorkState > WORK_STATE_EMPTY) {
    ProjectToolOutline(gControlPoint);
    DrawToolOutline(dc);
  }
  DrawOrientationTriad(dc);
  if (over == OVER_WORK_BOX) DrawWorkBoxOutline(dc);
  if (over == OVER_LIGHT) DrawLightVector(dc, 1);
  EndViewDc(hwnd);
}

void DrawOnWindow(HWND hwnd, int over, int thick) {
  BeginViewDc(hwnd);
  if (over == OVER_WORK_BOX) DrawWorkBoxOutline(gPaint.hdc);
  if (over == OVER_LIGHT) DrawLightVector(gPaint.hdc, thick);
  EndViewDc(hwnd);
}

// The panel's buttons on this window.
void PanelBeginDraw(WindowHandle window) { BeginViewDc((HWND)window); }
void PanelEndDraw(WindowHandle window) { EndViewDc((HWND)window); }
void PanelPostCommand(WindowHandle window, int id) { PostMessageA((HWND)window, WM_COMMAND, (WPARAM)id, 0); }
uintptr_t PanelArmRepeat(WindowHandle window, uint32_t ms) { return SetTimer((HWND)window, TIMER_PANEL_REPEAT, ms, nullptr); }
void PanelKillRepeat(WindowHandle window, uintptr_t) { KillTimer((HWND)window, TIMER_PANEL_REPEAT); }
void PanelReleaseCapture() { ReleaseCapture(); }
void PanelShowView(WindowHandle window) { DrawOverCopiedPicture((HWND)window, OVER_NONE); }

void InstallPanelHooks() {
  gPanelHooks.beginDraw = PanelBeginDraw;
  gPanelHooks.endDraw = PanelEndDraw;
  gPanelHooks.postCommand = PanelPostCommand;
  gPanelHooks.armRepeatTimer = PanelArmRepeat;
  gPanelHooks.killRepeatTimer = PanelKillRepeat;
  gPanelHooks.releaseCapture = PanelReleaseCapture;
  gPanelHooks.showViewAtControlPoint = PanelShowView;
}

void DrawNcLineState(HWND hwnd, int state) {
  gNcPanelState = state;
  BeginViewDc(hwnd);
  DrawNcInfoPanel();
  EndViewDc(hwnd);
}

// The read plug-in's records up to the first of line n (at most n records).
void SkipReadPluginToLine(int32_t n) {
  if (gReadPluginIndex >= PLUGIN_SLOTS) return;
  const ReadPlugin &plugin = gReadPlugins[gReadPluginIndex];
  if (!plugin.open || !plugin.path) return;
  plugin.open(gNcFilePath);
  for (int32_t i = 0; i < n; i++) {
    int32_t status = 0;
    SkipPluginPathRecord(&status);
    if (!status || gPluginPathRecord.line == n) break;
  }
  if (plugin.close) plugin.close();
}

void PiOrPause() {
  if (gSoundOn && gSoundPi)
    PlaySoundBlock(gSoundPi, 0);
  else
    Sleep(100);
}

// The NC line that cut the inspected cell, on the panel and in a linked
// editor. The file is read with a stream of its own: a paused run goes on
// from where it was.
void ShowInspectedNcLine(HWND hwnd) {
  if (gNcSelected <= 0) return;
  if (!gCellLineNumbers || gJumpLine == 0) {
    DrawNcLineState(hwnd, NC_PANEL_NOT_CUT);
    return;
  }
  if (gJumpLine == -99999999) {
    DrawNcLineState(hwnd, NC_PANEL_NO_LINE);
    return;
  }
  const int32_t n = gJumpLine < 0 ? -gJumpLine : gJumpLine;
  int32_t bytesBefore = 0;
  if (gReadPluginIndex < 0) {
    char text[sizeof gPanelBlockText];
    if (!ReadNcLineText(gNcFilePath, n, text, sizeof text, &bytesBefore)) text[0] = 0;
    memcpy(gPanelBlockText, text, sizeof text);
  } else if (gRunMode == RUN_MODE_IDLE) {
    // A read plug-in has one read position: while a run holds it, it stays.
    SkipReadPluginToLine(n);
  }
  if (gSoundOn) PlaySoundBlock(gSoundPi, 0);
  if (gEditorLinked) JumpEditorToLine(gEditorKind, n, bytesBefore);
  const int32_t line = gJumpLine;  // drawing the panel may clear it
  DrawNcLineState(hwnd, NC_PANEL_CUT_BY);
  Sleep(line < 0 ? 200 : 100);
  DrawNcLineState(hwnd, NC_PANEL_BLANK);
  PiOrPause();
  gJumpLine = line;
  DrawNcLineState(hwnd, NC_PANEL_CUT_BY);
  if (line > 0) {
    Sleep(100);
    DrawNcLineState(hwnd, NC_PANEL_BLANK);
    PiOrPause();
    gJumpLine = line;
    DrawNcLineState(hwnd, NC_PANEL_CUT_BY);
  }
}

void PressInMode(HWND hwnd, WPARAM keys) {
  switch (gMouseMode) {
    case MOUSE_MODE_ROTATE:
    case MOUSE_MODE_ZOOM:
    case MOUSE_MODE_PAN:
      gMouseMode = ViewDragModeOnPress(gMouseMode, (keys & MK_RBUTTON) != 0, (keys & MK_CONTROL) != 0);
      SetViewCursor(ModeCursor(gMouseMode));
      if (gBoundaryBox) DrawOnWindow(hwnd, OVER_WORK_BOX, 1);
      // Only this drag's steps may keep the view spinning.
      gDragSteps = 0;
      gDragRotate = 1;
      break;
    case MOUSE_MODE_LIGHT:
      SetViewCursor(gLightCursor);
      DrawOnWindow(hwnd, OVER_LIGHT, 1);
      gDragSteps = 0;
      gDragLight = 1;
      break;
    case MOUSE_MODE_MEASURE:
      gDragMeasure = 1;
      PickWorkPoint(hwnd);
      break;
    case MOUSE_MODE_WELDING:
      ApplyHandToolStroke(hwnd, HAND_TOOL_WELDING, gWeldingHeight, gWeldingWidth);
      gDragWelding = 1;
      break;
    case MOUSE_MODE_GRINDER:
      PlaySoundBlock(gSoundGrinder1, SOUND_ASYNC | SOUND_LOOP);
      gGrinderLevel = GRINDER_LEVEL_UNSET;  // each drag finds its own level
      ApplyHandToolStroke(hwnd, HAND_TOOL_GRINDER, -gGrinderDepth, gGrinderWidth);
      PlaySoundBlock(gSoundGrinder1, SOUND_ASYNC | SOUND_LOOP);
      gDragGrinder = 1;
      break;
    case MOUSE_MODE_PAPER: gDragPaper = 1; break;
    case MOUSE_MODE_INSPECT:
      if (!gBasicHeights && gBasicModelPath[0]) LoadBasicOrMergeModel(hwnd, gBasicModelPath, &gBasicHeights);
      PickWorkPoint(hwnd);
      ShowInspectedNcLine(hwnd);
      break;
    case MOUSE_MODE_BRUSH:
      gBrushPaints = 1;
      ApplyMarkStroke(hwnd, gBrushWidth);
      break;
    case MOUSE_MODE_HERA:
      ApplyMarkStroke(hwnd, gHeraWidth);
      gDragHera = 1;
      break;
    case MOUSE_MODE_WATCH_SURFACE:
      gWatchPickKind = 1;
      PickWorkPoint(hwnd);
      break;
    case MOUSE_MODE_WATCH_CELL:
      gWatchPickKind = 2;
      PickWorkPoint(hwnd);
      break;
    default: break;
  }
}

void OnLeftPress(HWND hwnd, WPARAM keys) {
  if (gBasisPopupShown) {
    gBasisPopupShown = 0;
    if (gBasisPointPopup) DestroyWindow((HWND)gBasisPointPopup);
    gBasisPointPopup = nullptr;
    return;
  }
  if (gViewPopupShown) {
    gViewPopupShown = 0;
    return;
  }
  if (gZoomBoxMode) {
    if (!gZoomBoxStarted) {
      SetViewCursor(gZoomBoxCursor);
      ScreenPoint p = CursorInClient(hwnd);
      gZoomBox[0] = gZoomBox[2] = p.x;
      gZoomBox[1] = gZoomBox[3] = p.y;
      gZoomBoxStarted = 1;
    }
    return;
  }
  gPanelRepeatStep = 1.0;
  gPanelButton = 0;
  SetCapture(hwnd);
  gCursorPos = CursorInClient(hwnd);
  if (PressPanelField(hwnd)) return;
  if (!IsInViewArea(gCursorPos.x, gCursorPos.y)) return;
  StopViewSpin(hwnd, gSpinTimerId);
  gSpinTimerId = 0;
  if (gWorkState == WORK_STATE_EMPTY) return;
  PressInMode(hwnd, keys);
}

HCURSOR ZoomDirectionCursor() {
  const int right = gZoomBox[2] > gZoomBox[0], below = gZoomBox[3] > gZoomBox[1];
  if (right) return below ? gZoomCursorSE : gZoomCursorNE;
  return below ? gZoomCursorSW : gZoomCursorNW;
}

void DrawZoomBoxRubber(HWND hwnd) {
  BeginViewDc(hwnd);
  HDC dc = gPaint.hdc;
  // The previous rectangle is put back from the picture first.
  const int x = (gZoomBox[0] < gZoomBox[2] ? gZoomBox[0] : gZoomBox[2]) - 1;
  const int y = (gZoomBox[1] < gZoomBox[3] ? gZoomBox[1] : gZoomBox[3]) - 1;
  BitBlt(dc, x, y, abs(gZoomBox[0] - gZoomBox[2]) + 3, abs(gZoomBox[1] - gZoomBox[3]) + 3, gMemDc, x, y, SRCCOPY);
  ScreenPoint p = CursorInClient(hwnd);
  gZoomBox[2] = p.x;
  gZoomBox[3] = p.y;
  const POINT corners[5] = {{gZoomBox[0], gZoomBox[1]}, {gZoomBox[2], gZoomBox[1]}, {gZoomBox[2], gZoomBox[3]},
                            {gZoomBox[0], gZoomBox[3]}, {gZoomBox[0], gZoomBox[1]}};
  HGDIOBJ oldPen = SelectObject(dc, gRedDotPen2);
  SetBkMode(dc, TRANSPARENT);
  Polyline(dc, corners, 5);
  SetBkMode(dc, OPAQUE);
  SelectObject(dc, oldPen);
  if (gToolDisplay && gWorkState > WORK_STATE_EMPTY) {
    ProjectToolOutline(gControlPoint);
    DrawToolOutline(dc);
  }
  DrawOrientationTriad(dc);
  EndViewDc(hwnd);
  SetViewCursor(ZoomDirectionCursor());
}

void ContinueStroke(HWND hwnd) {
  if (gDragMeasure) PickWorkPoint(hwnd);
  if (gDragWelding) ApplyHandToolStroke(hwnd, HAND_TOOL_WELDING, gWeldingHeight, gWeldingWidth);
  if (gDragGrinder) {
    ApplyHandToolStroke(hwnd, HAND_TOOL_GRINDER, -gGrinderDepth, gGrinderWidth);
    PlaySoundBlock(gSoundGrinder1, SOUND_ASYNC | SOUND_LOOP);
  }
  if (gDragPaper) ApplyHandToolStroke(hwnd, HAND_TOOL_PAPER, -gPaperDepth, gPaperWidth);
  if (gBrushPaints) {
    ApplyMarkStroke(hwnd, gBrushWidth);
    StopSounds();
  }
  if (gDragHera) {
    ApplyMarkStroke(hwnd, gHeraWidth);
    StopSounds();
  }
}

void ReleaseViewDrag(HWND hwnd);
void ReleaseLightDrag(HWND hwnd);
void EndStroke();

int IsStrokeGoing() { return gDragMeasure || gDragWelding || gDragGrinder || gDragPaper || gBrushPaints || gDragHera; }

void OnMouseMove(HWND hwnd, WPARAM keys) {
  if (gZoomBoxMode) {
    if (!gZoomBoxStarted)
      SetViewCursor(gZoomBoxCursor);
    else
      DrawZoomBoxRubber(hwnd);
    return;
  }
  // A drag whose release went to another window (the press was handled
  // late, by a run's pump, after the button came up outside) ends here as
  // at its release; left going, it would keep every key away.
  if ((gDragRotate || gDragLight) && !(keys & MK_LBUTTON)) {
    if (gDragRotate)
      ReleaseViewDrag(hwnd);
    else
      ReleaseLightDrag(hwnd);
    return;
  }
  if (gDragRotate) {
    gMouseMode = ViewDragModeOnMove(gMouseMode, (keys & MK_RBUTTON) != 0, (keys & MK_CONTROL) != 0);
    DragRotateOrZoomView(hwnd);
    if (gBoundaryBox)
      DrawOverCopiedPicture(hwnd, OVER_WORK_BOX);
    else
      ProjectAndRerender(hwnd);
    SetViewCursor(ModeCursor(gMouseMode));
    return;
  }
  if (gDragLight) {
    DragRotateLight(hwnd);
    DrawOverCopiedPicture(hwnd, OVER_LIGHT);
    return;
  }
  if (IsStrokeGoing()) {
    // The same for a stroke: the box of a full point list takes its release.
    if (keys & MK_LBUTTON)
      ContinueStroke(hwnd);
    else
      EndStroke();
    return;
  }
  if (gWheelZooming) return;
  // The keyboard follows the mouse between the tool browser and the view.
  HWND focus = hwnd;
  HWND browser = (HWND)gToolBrowserDlg;
  if (browser && IsWindowVisible(browser)) {
    POINT p;
    RECT r;
    GetCursorPos(&p);
    GetWindowRect(browser, &r);
    if (p.x > r.left && p.x < r.right && p.y > r.top && p.y < r.bottom) focus = browser;
  }
  SetFocus(focus);
}

void ShowToolWindowsAgain(HWND hwnd) {
  if (gShowCommandMenu && gCommandMenuDlg) {
    ShowWindow((HWND)gCommandMenuDlg, SW_SHOW);
    SetFocus(hwnd);
  }
  if (gShowToolDialog && gToolBrowserDlg) {
    ShowWindow((HWND)gToolBrowserDlg, SW_SHOW);
    SetFocus(hwnd);
  }
}

void ReleaseZoomBox(HWND hwnd) {
  SetViewCursor(gWaitCursor);
  if (!gZoomBoxStarted) return;  // released before the first corner was fixed
  ScreenPoint p = CursorInClient(hwnd);
  gZoomBox[2] = p.x;
  gZoomBox[3] = p.y;
  if (!ZoomToBox()) return;
  ProjectAndRerender(hwnd);
  ClipCursor(nullptr);
  ShowToolWindowsAgain(hwnd);
}

void ArmSpin(HWND hwnd, UINT timer, HCURSOR classCursor) {
  gSpinActive = 1;
  SetClassLongPtrA(hwnd, GCLP_HCURSOR, (LONG_PTR)classCursor);
  gSpinTimerId = SetTimer(hwnd, timer, SPIN_PERIOD_MS, nullptr);
}

void ReleaseViewDrag(HWND hwnd) {
  gDragEndTick = GetTickCount();
  if (gBoundaryBox) {
    if (gSkipPanelPaint == 0) {
      DrawOverCopiedPicture(hwnd, OVER_NONE);  // nothing moved: only the box goes
    } else if (!gWheelZooming) {
      SetViewCursor(gWaitCursor);
      SettleZoomFlags();
      ProjectAndRerender(hwnd);
    }
  }
  gDragRotate = 0;
  gMouseMode = MOUSE_MODE_ROTATE;
  ReleaseCapture();
  UpdateViewCursor();
  if (ShouldSpinAfterDrag(gDragEndTick)) ArmSpin(hwnd, TIMER_SPIN_VIEW, gRotateIdleCursor);
}

void ReleaseLightDrag(HWND hwnd) {
  gDragEndTick = GetTickCount();
  if (gSkipPanelPaint == 0) {
    DrawOverCopiedPicture(hwnd, OVER_NONE);
  } else if (!gWheelZooming) {
    SetViewCursor(gWaitCursor);
    ProjectAndRerender(hwnd);
  }
  gDragLight = 0;
  gMouseMode = MOUSE_MODE_LIGHT;
  ReleaseCapture();
  if (ShouldSpinAfterDrag(gDragEndTick)) {
    DrawOnWindow(hwnd, OVER_LIGHT, 0);
    ArmSpin(hwnd, TIMER_SPIN_LIGHT, gViewCursor);
  } else {
    UpdateViewCursor();
  }
}

void EndStroke() {
  if (gPointCount > 0 && gPointPenDown) gPointPenDown[gPointCount - 1] = 0;
  if (gSoundOn) {
    void *end = gDragWelding   ? gSoundWeldoku
                : gDragGrinder ? gSoundGrindoff
                : gDragPaper   ? gSoundPaperoku
                : gBrushPaints ? gSoundKanoku
                : gDragHera    ? gSoundHeraoku
                               : nullptr;
    StopSounds();
    if (end) PlaySoundBlock(end, SOUND_ASYNC);
  }
  gDragMeasure = gDragWelding = gDragGrinder = gDragPaper = gBrushPaints = gDragHera = 0;
  gGrinderLevel = GRINDER_LEVEL_UNSET;
  ReleaseCapture();
  UpdateViewCursor();
  // A fresh mouse move brings the mode's cursor back.
  POINT p;
  GetCursorPos(&p);
  SetCursorPos(p.x, p.y);
}

void OnLeftRelease(HWND hwnd) {
  gWatchPickKind = 0;
  // Whatever the press hit, its repeat ends here.
  EndPanelRepeat(hwnd);
  if (gZoomBoxMode) {
    ReleaseZoomBox(hwnd);
    return;
  }
  if (gDragRotate) {
    ReleaseViewDrag(hwnd);
    return;
  }
  if (gDragLight) {
    ReleaseLightDrag(hwnd);
    return;
  }
  if (gPanelButton != 0) {
    ReleasePanelButton(hwnd);
    return;
  }
  EndStroke();
}

void CloseBasisPopup() {
  if (gBasisPointPopup) DestroyWindow((HWND)gBasisPointPopup);
  gBasisPointPopup = nullptr;
  gBasisPopupShown = 0;
}

void OnRightPress(HWND hwnd, LPARAM at) {
  if (gWatchPickKind > 0) {
    // Switches between the surface and the cell pick of the stop point.
    gWatchPickKind = gWatchPickKind == 1 ? 2 : 1;
    gWatchedSurfaceOnly = gWatchPickKind == 1;
    SetViewCursor(gWatchPickKind == 1 ? gWatchSurfaceCursor : gWatchCellCursor);
    return;
  }
  gRightButtonHeld = 1;
  if (gDragRotate) {
    gMouseMode = ViewDragModeOnRightPress(gMouseMode);
    SetViewCursor(ModeCursor(gMouseMode));
    return;
  }
  if (gDragLight) return;
  CloseBasisPopup();
  const int x = (short)LOWORD(at), y = (short)HIWORD(at);
  POINT screen = {x, y};
  ClientToScreen(hwnd, &screen);
  if (gWorkState > WORK_STATE_EMPTY && IsNearWorkOrigin(x, y)) {
    gBasisPointPopup = OpenBasisPointPopup(hwnd, screen.x, screen.y);
    gBasisPopupShown = gBasisPointPopup != nullptr;
    return;
  }
  if (!IsInViewArea(x, y)) return;
  gDragMeasure = gDragWelding = gDragGrinder = gDragPaper = gBrushPaints = gDragHera = 0;
  gWatchPickKind = 0;
  gViewPopupShown = 1;
  TrackPopupMenu((HMENU)gViewPopupMenu, 0, screen.x, screen.y, 0, hwnd, nullptr);
}

void OnRightRelease() {
  gRightButtonHeld = 0;
  CloseBasisPopup();
  const int mode = ModeOnRightRelease(gMouseMode, gDragRotate);
  if (gDragRotate && mode != gMouseMode) SetViewCursor(ModeCursor(mode));
  gMouseMode = mode;
}

void OnWheel(HWND hwnd, WPARAM wParam) {
  const int steps = WheelZoomSteps((short)HIWORD(wParam), gWheelReverse);
  if (steps == 0 || gWorkState == WORK_STATE_EMPTY) return;
  ZoomViewByWheel(hwnd, (short)steps);
  if (gPumpDepth > 0) {
    // Handed over by a long operation's pump, which lets no timer through:
    // the settle would wait for the end of the run while it draws its cuts
    // and the tool at the new scale over the picture of the old one.
    SettleZoomFlags();
    gSkipPanelPaint = 1;
    gRerender = 1;
    ProjectAndRerender(hwnd);
    return;
  }
  const uint32_t now = GetTickCount();
  if (gBoundaryBox) {
    DrawOverCopiedPicture(hwnd, OVER_WORK_BOX);
    gLastWheelTick = now;
  } else if (gWheelTimerId == 0) {
    gLastWheelTick = now;  // further turns do not put the redraw off
  }
  if (gWheelTimerId == 0) {
    gWheelZooming = 1;
    gWheelTimerId = SetTimer(hwnd, TIMER_WHEEL_SETTLE, WHEEL_SETTLE_PERIOD_MS, nullptr);
  }
}

void SettleWheel(HWND hwnd) {
  const uint32_t quiet = gBoundaryBox ? WHEEL_SETTLE_BOX_QUIET_MS : WHEEL_SETTLE_QUIET_MS;
  if ((uint32_t)(GetTickCount() - gLastWheelTick) <= quiet) return;
  KillTimer(hwnd, TIMER_WHEEL_SETTLE);
  gWheelTimerId = 0;
  gLastWheelTick = 0;
  gWheelZooming = 0;
  if (gBoundaryBox && (gDragRotate || gDragLight)) return;  // the drag's release renders
  if (gBoundaryBox) SetViewCursor(gWaitCursor);
  SettleZoomFlags();
  gSkipPanelPaint = 1;
  gRerender = 1;
  ProjectAndRerender(hwnd);
  if (gBoundaryBox) UpdateViewCursor();
}

void SpinLight(HWND hwnd) {
  int project = 0;
  StepLightSpin(&project);
  if (project) ProjectGridToScreen();
  RerenderView(hwnd);
  DrawOnWindow(hwnd, OVER_LIGHT, 0);
}

}  // namespace

void HandleMouse(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (sMouseWindow != hwnd) InstallHooksFor(hwnd);
  switch (message) {
    case WM_LBUTTONDOWN: OnLeftPress(hwnd, wParam); break;
    case WM_MOUSEMOVE: OnMouseMove(hwnd, wParam); break;
    case WM_LBUTTONUP: OnLeftRelease(hwnd); break;
    case WM_RBUTTONDOWN: OnRightPress(hwnd, lParam); break;
    case WM_RBUTTONUP: OnRightRelease(); break;
    case WM_MOUSEWHEEL: OnWheel(hwnd, wParam); break;
    default: break;
  }
}

void HandleViewTimer(HWND hwnd, WPARAM id) {
  if (sMouseWindow != hwnd) InstallHooksFor(hwnd);
  if ((id == TIMER_SPIN_VIEW || id == TIMER_SPIN_LIGHT) && !gSpinActive) {
    KillTimer(hwnd, id);  // a tick that was on its way when the spin stopped
    return;
  }
  switch (id) {
    case TIMER_SPIN_VIEW:
      StepViewSpin();
      ProjectAndRerender(hwnd);
      break;
    case TIMER_SPIN_LIGHT: SpinLight(hwnd); break;
    case TIMER_WHEEL_SETTLE: SettleWheel(hwnd); break;
    default: break;
  }
}

void InstallInputHooks(HWND hwnd) {
  InstallHooksFor(hwnd);
  InstallPanelHooks();
}
