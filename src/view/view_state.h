// The view state: everything that fixes the picture of the work (turn and
// tilt with their sines and cosines, scale, rotation centre, perspective,
// light, view octant, level of detail and the back-to-front drawing order),
// and the functions that recompute it after a change. Projecting a point with
// it is projection.h; projecting the whole grid and drawing are elsewhere.
// Every function here does nothing in batch mode.
//
// Coordinates are grid-local (machine X and Y minus the grid origin, Z as
// is), lengths in mm, angles in degrees.
#ifndef PAXLOM_VIEW_VIEW_STATE_H
#define PAXLOM_VIEW_VIEW_STATE_H

#include <cstdint>

#include "work/work_grid.h"

// An opaque window handle (an HWND on Windows).
typedef void *WindowHandle;

// Laid out like the Win32 RECT.
struct ScreenRect {
  int32_t left, top, right, bottom;
};

extern float gViewAngleA;  // turn about Z, [0, 360)
extern float gViewAngleB;  // tilt, [0, 90]; 0 looks straight down
extern float gInitialViewAngleA, gInitialViewAngleB;
extern double gViewTurn, gViewTilt;
extern double gCosTurn, gSinTurn;
extern double gCosTilt, gSinNegTilt;  // cos(-tilt), sin(-tilt)
extern double gViewDirection[3];      // unit vector towards the viewer
extern double gViewScale;             // pixels per mm
extern double gRotCentre[3];
extern double gScreenCentre[2];
extern int32_t gViewCentreX, gViewCentreY;
extern ScreenRect gViewRect;
extern int32_t gViewWidth, gViewHeight;
extern int32_t gPerspective;
extern double gEyeDistance;
extern int32_t gViewOctant;  // 0-11 by the turn

// Level of detail.
extern int32_t gDrawBlockCells;
extern int16_t gDisplayCols, gDisplayRows;
extern int16_t gLastDisplayCol, gLastDisplayRow;
extern int16_t gLastQuadCol, gLastQuadRow;
extern int32_t gLastColCells, gLastRowCells;
// 32 bits: a side of GRID_SIDE_MAX display nodes has two points more.
extern int32_t gFrontWallPointCount, gSideWallPointCount;

// Drawing order.
extern int32_t gSideWallCellCol, gFarSideCellCol;
extern int32_t gSideWallDisplayCol, gFarDisplayCol;
extern int32_t gDrawColDir, gDrawColCellStep;
extern int32_t gFrontWallCellRow, gBackCellRow;
extern int32_t gFrontWallDisplayRow, gBackDisplayRow;
extern int32_t gDrawRowDir, gDrawRowCellStep;
extern int32_t gVisibleMinCol, gVisibleMaxCol, gVisibleMinRow, gVisibleMaxRow;
extern int32_t gDrawColFirst, gDrawColLast, gDrawRowFirst, gDrawRowLast;
extern int16_t gBoxBottomX[4], gBoxBottomY[4];

// Light.
extern double gLightDir[3];
extern double gLightAzimuthDeg, gLightPolarDeg;
extern double gLightElevationDeg, gLightScreenAxisDeg;
// Left by the vertical light drag: the light's horizontal component along
// the screen axis and its length in the plane across it.
extern double gLightDragAlong, gLightDragRadius;
extern int32_t gLightDragMode;  // 1 horizontal, 2 vertical

// Paint requests and render bookkeeping.
extern int32_t gFlatShade;
extern int32_t gRerender;
extern int32_t gSkipPanelPaint, gForcePanelPaint;
extern int32_t gViewMoving, gZoomedIn, gZoomedOut;
extern int32_t gRenderedBlockCells, gRenderedMeshMode;

void UpdateViewRotation();
void UpdateDrawOrder();
// useDetail 0 forces the full grid.
void ComputeDrawStep(int useDetail);
// mode 1 from the two light angles, any other from the vertical drag state.
void UpdateLightDirection(int mode);
// Scale so that the work box fills 90 % of the view; the centre stays.
void FitViewToWindow();
void SetRotationCentreAtCell(int col, int row);
void SetRotationCentreToWork();
void SetRotationCentreToPickedPoint();
// After a view key or palette command set new angles.
void ApplyViewChange(WindowHandle hwnd);

void ResetViewState();

#endif
