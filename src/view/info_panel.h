// The information panel: the 140-pixel strip left of the view (controller
// name, control point with +/- buttons, D/H/work-offset buttons, stop
// options with GO and ESC, measured points, work extents) and the NC line
// above the view. The texts, their boxes and styles are worked out here;
// every box is drawn by the primitives below with the common-controls
// status-text rules (after one tab centred, after two right-aligned):
// info_panel_gdi.cpp draws on gPaint's DC, info_panel_posix.cpp records for
// the tests. Everything does nothing in batch mode.
#ifndef PAXLOM_VIEW_INFO_PANEL_H
#define PAXLOM_VIEW_INFO_PANEL_H

#include <cstddef>
#include <cstdint>

#include "view/view_state.h"

// InfoPanelLayout, client pixels.
extern ScreenRect gPanelRect;  // bottom set at each panel draw
extern ScreenRect gPanelRectNcName, gPanelRectNcText;
extern ScreenRect gPanelRectTitle, gPanelRectControlPoint;
extern ScreenRect gPanelRectsPlus[3], gPanelRectsMinus[3], gPanelRectsAxisLabel[3], gPanelRectsPosition[3];
extern ScreenRect gPanelRectDCode, gPanelRectHCode, gPanelRectWorkpiece, gPanelRectGet, gPanelRectPut;
extern ScreenRect gPanelRectM01, gPanelRectSingle, gPanelRectDefine;
extern ScreenRect gPanelRectNone, gPanelRectGo, gPanelRectEsc;
extern ScreenRect gPanelRectsMeasure[12], gPanelRectsMeasureValues[12];
extern ScreenRect gPanelRectsWork[7], gPanelRectsWorkValues[7];

// What the NC line shows.
enum NcPanelState : int32_t {
  NC_PANEL_NO_FILE = 0,
  NC_PANEL_FILE = 1,
  NC_PANEL_RUNNING = 2,
  NC_PANEL_NOT_CUT = 3,
  NC_PANEL_NO_LINE = 4,
  NC_PANEL_BLANK = 5,
  NC_PANEL_CUT_BY = 6,
};
extern int32_t gNcPanelState;
extern char gPanelBlockText[256];   // the block text shown, copied by the run loop
extern int32_t gPositionDisplayMode;  // 1 work coordinates, 0 machine coordinates
extern int32_t gMeasureRelative;      // measured points relative to the work offset

// Box styles of the status-text function.
enum PANEL_STYLE : int32_t {
  PANEL_SUNKEN = 0,
  PANEL_NO_BORDER = 0x100,
  PANEL_RAISED = 0x200,
  PANEL_RTL = 0x400,
};

void DrawInfoPanel();
void DrawNcInfoPanel();
void DrawPositionPanel(int force);
void DrawPositionAxisLabels();
void DrawRunModeButtons();
void DrawMeasureAxisLabels();
void DrawPointPanel();
void DrawMeasurePanel();
void DrawBasicDistancePanel(int kind, float dz, float distance);
void DrawExtentsPanel();
// The work pitch box (gWorkPitch).
void DrawWorkPitchPanel();
// mm x "UNIT", rounded half away from zero.
int32_t ScaleToIntUnits(double mm);
// A value in the unit format of "UNIT" (right-aligned); cut to capacity.
void FormatUnitValue(double value, char *out, size_t capacity);

void ResetInfoPanelState();

// ---- drawing primitives (info_panel_gdi.cpp / info_panel_posix.cpp) ------
void DrawPanelBox(const ScreenRect &box, const char *text, int style);
// The controller name, its stored length, centred in the colours given.
void DrawPanelTitle(const ScreenRect &box, const char *text, int length, const int32_t textRgb[3],
                    const int32_t backRgb[3]);
// Transparent text, vertically centred; rightAligned 0 starts at the left.
void DrawPanelText(const ScreenRect &box, const char *text, uint32_t colour, int rightAligned);
int MeasurePanelText(const char *text);  // width in pixels with the panel font
void GetPanelClientRect(ScreenRect *client);
void SelectPanelFont(int on);

#endif
