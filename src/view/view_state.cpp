// View state and the functions that recompute it after a change of the
// angles, the scale, the grid or the light. No drawing happens here; the
// main window calls these and then repaints, the kernels and the renderer
// read the results. Every function returns at once in batch mode.
#include "view/view_state.h"

#include <algorithm>
#include <cmath>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "view/input_state.h"  // gCtrlHeld
#include "view/paths.h"
#include "view/picking.h"
#include "work/projection.h"
#include "work/work_grid.h"

static const double kDegToRad = 0.0174532925199433;
static const double kRadToDeg = 57.29577951308232;

float gViewAngleA, gViewAngleB;
float gInitialViewAngleA, gInitialViewAngleB;
double gViewTurn, gViewTilt;
double gCosTurn, gSinTurn;
double gCosTilt, gSinNegTilt;
double gViewDirection[3];
double gViewScale;
double gRotCentre[3];
double gScreenCentre[2];
int32_t gViewCentreX, gViewCentreY;
ScreenRect gViewRect;
int32_t gViewWidth, gViewHeight;
int32_t gPerspective;
double gEyeDistance;
int32_t gViewOctant;

int32_t gDrawBlockCells;
int16_t gDisplayCols, gDisplayRows;
int16_t gLastDisplayCol, gLastDisplayRow;
int16_t gLastQuadCol, gLastQuadRow;
int32_t gLastColCells, gLastRowCells;
int32_t gFrontWallPointCount, gSideWallPointCount;

int32_t gSideWallCellCol, gFarSideCellCol;
int32_t gSideWallDisplayCol, gFarDisplayCol;
int32_t gDrawColDir, gDrawColCellStep;
int32_t gFrontWallCellRow, gBackCellRow;
int32_t gFrontWallDisplayRow, gBackDisplayRow;
int32_t gDrawRowDir, gDrawRowCellStep;
int32_t gVisibleMinCol, gVisibleMaxCol, gVisibleMinRow, gVisibleMaxRow;
int32_t gDrawColFirst, gDrawColLast, gDrawRowFirst, gDrawRowLast;
int16_t gBoxBottomX[4], gBoxBottomY[4];

double gLightDir[3];
double gLightAzimuthDeg, gLightPolarDeg;
double gLightElevationDeg, gLightScreenAxisDeg;
double gLightDragAlong, gLightDragRadius;
int32_t gLightDragMode;

int32_t gFlatShade;
int32_t gRerender;
int32_t gSkipPanelPaint, gForcePanelPaint;
int32_t gViewMoving, gZoomedIn, gZoomedOut;
int32_t gRenderedBlockCells, gRenderedMeshMode;

static void ComputeViewTrigonometry() {
  gViewTurn = gViewAngleA;
  gViewTilt = gViewAngleB;
  double t = gViewTurn * kDegToRad, b = -gViewTilt * kDegToRad;
  gCosTurn = std::cos(t);
  gSinTurn = std::sin(t);
  gCosTilt = std::cos(b);
  gSinNegTilt = std::sin(b);
  gViewDirection[0] = gSinNegTilt * gSinTurn;
  gViewDirection[1] = gSinNegTilt * gCosTurn;
  gViewDirection[2] = gCosTilt;
}

static int32_t OctantOfTurn(double t) {
  if (t == 0) return 0;
  if (t < 45) return 1;
  if (t < 90) return 2;
  if (t == 90) return 3;
  if (t < 135) return 4;
  if (t < 180) return 5;
  if (t == 180) return 6;
  if (t < 225) return 7;
  if (t < 270) return 8;
  if (t == 270) return 9;
  if (t < 315) return 10;
  return 11;
}

void UpdateViewRotation() {
  if (gBatchMode) return;
  ComputeViewTrigonometry();
  UpdateTriadPoints();
  if (gWorkState > 0) {
    UpdateDrawOrder();
    gViewOctant = OctantOfTurn(gViewTurn);
  }
}

void UpdateDrawOrder() {
  if (gBatchMode) return;
  int32_t s = gDrawBlockCells;
  // Quads go from the hidden side towards the visible walls: the painter's
  // order of a height field.
  if (gViewTurn > 180) {
    gSideWallCellCol = gGridLastX;
    gSideWallDisplayCol = gLastQuadCol;
    gFarSideCellCol = 0;
    gFarDisplayCol = 0;
    gDrawColDir = 1;
  } else {
    gSideWallCellCol = 0;
    gSideWallDisplayCol = 0;
    gFarSideCellCol = gGridLastX;
    gFarDisplayCol = gLastQuadCol;
    gDrawColDir = -1;
  }
  gDrawColCellStep = gDrawColDir * s;
  if (gViewTurn < 90 || gViewTurn > 270) {
    gFrontWallCellRow = 0;
    gFrontWallDisplayRow = 0;
    gBackCellRow = gGridLastY;
    gBackDisplayRow = gLastQuadRow;
    gDrawRowDir = -1;
  } else {
    gFrontWallCellRow = gGridLastY;
    gFrontWallDisplayRow = gLastQuadRow;
    gBackCellRow = 0;
    gBackDisplayRow = 0;
    gDrawRowDir = 1;
  }
  gDrawRowCellStep = gDrawRowDir * s;
}

// Display nodes along one axis of `count` nodes at the given step, and the
// width in cells of the last quad.
static void CountDisplayNodes(int32_t count, int32_t step, int16_t *nodes, int32_t *lastCells) {
  int32_t span = count - 1, rest = span % step;
  *nodes = (int16_t)(span / step + 1 + (rest ? 1 : 0));
  *lastCells = rest ? rest : step;
}

void ComputeDrawStep(int useDetail) {
  if (gBatchMode) return;
  int32_t nx = gGridCountX, ny = gGridCountY;
  if (!useDetail) {
    gDrawBlockCells = 1;
    gDisplayCols = (int16_t)nx;
    gDisplayRows = (int16_t)ny;
    gLastColCells = gLastRowCells = 1;
  } else {
    double dots = gOptimizeDrawing ? (double)gOptimizeDots : 1.0;
    double step = std::trunc(dots / (gViewScale * gWorkPitch * 1.1111111111111112) + 0.5);
    // Clamp before converting: at extreme zoom the quotient leaves the int
    // range (or is not a number at all).
    double most = std::max(1, std::min(nx - 1, ny - 1));
    if (!(step >= 1)) step = 1;
    if (step > most) step = most;
    gDrawBlockCells = (int32_t)step;
    CountDisplayNodes(nx, gDrawBlockCells, &gDisplayCols, &gLastColCells);
    CountDisplayNodes(ny, gDrawBlockCells, &gDisplayRows, &gLastRowCells);
  }
  gLastDisplayCol = (int16_t)(gDisplayCols - 1);
  gLastDisplayRow = (int16_t)(gDisplayRows - 1);
  gLastQuadCol = (int16_t)(gDisplayCols - 2);
  gLastQuadRow = (int16_t)(gDisplayRows - 2);
  gFrontWallPointCount = gDisplayCols + 2;
  gSideWallPointCount = gDisplayRows + 2;
  UpdateDrawOrder();
}

void UpdateLightDirection(int mode) {
  if (gBatchMode) return;
  if (mode == 1) {
    double a = gLightAzimuthDeg * kDegToRad, p = gLightPolarDeg * kDegToRad;
    gLightDir[0] = std::sin(p) * std::cos(a);
    gLightDir[1] = std::sin(p) * std::sin(a);
    gLightDir[2] = std::cos(p);
    return;
  }
  double s = gLightScreenAxisDeg * kDegToRad, e = gLightElevationDeg * kDegToRad;
  double u = gLightDragAlong, r = gLightDragRadius;
  double lz = std::cos(e) * r, w = std::sin(e) * r;
  double lx = std::cos(s) * u - std::sin(s) * w;
  double ly = std::sin(s) * u + std::cos(s) * w;
  double len = std::sqrt(lx * lx + ly * ly + lz * lz);
  if (len > 0) {
    lx /= len;
    ly /= len;
    lz /= len;
  }
  gLightDir[0] = lx;
  gLightDir[1] = ly;
  gLightDir[2] = lz;
  double h = std::sqrt(lx * lx + ly * ly);
  if (h == 0) {
    gLightAzimuthDeg = 0;
    gLightPolarDeg = 0;
    return;
  }
  double az = std::acos(std::min(1.0, std::max(-1.0, lx / h))) * kRadToDeg;
  gLightAzimuthDeg = ly < 0 ? 360 - az : az;
  gLightPolarDeg = std::asin(std::min(1.0, std::max(-1.0, h))) * kRadToDeg;
}

void FitViewToWindow() {
  if (gBatchMode) return;
  gViewScale = 1.0;
  double lo[3], hi[3];
  if (gTargetAreaOn) {
    lo[0] = gTargetArea[0] - gWorkOriginX;
    lo[1] = gTargetArea[1] - gWorkOriginY;
    lo[2] = gTargetArea[2];
    hi[0] = gTargetArea[3] - gWorkOriginX;
    hi[1] = gTargetArea[4] - gWorkOriginY;
    hi[2] = gTargetArea[5];
  } else {
    lo[0] = 0;
    lo[1] = 0;
    lo[2] = gWorkBaseZ;
    hi[0] = gWorkMaxX - gWorkOriginX;
    hi[1] = gWorkMaxY - gWorkOriginY;
    hi[2] = gWorkTopZ;
  }
  int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
  for (int corner = 0; corner < 8; corner++) {
    int16_t sx, sy;
    ProjectPointShort(corner & 1 ? hi[0] : lo[0], corner & 2 ? hi[1] : lo[1], corner & 4 ? hi[2] : lo[2], &sx,
                      &sy);
    minX = std::min<int32_t>(minX, sx);
    maxX = std::max<int32_t>(maxX, sx);
    minY = std::min<int32_t>(minY, sy);
    maxY = std::max<int32_t>(maxY, sy);
  }
  int32_t xExtent = std::max(1, maxX - minX), yExtent = std::max(1, maxY - minY);
  // A minimised or collapsed view counts as one pixel, so the scale stays
  // positive and finite.
  double width = std::max(1, gViewWidth), height = std::max(1, gViewHeight);
  gViewScale = std::min(0.9 * width / xExtent, 0.9 * height / yExtent);
  ComputeDrawStep(1);
}

void SetRotationCentreAtCell(int col, int row) {
  if (gBatchMode) return;
  gRotCentre[0] = col * gWorkPitch;
  gRotCentre[1] = row * gWorkPitch;
  if (gHeights && gGridCountX > 0 && gGridCountY > 0) {
    int c = std::min(std::max(col, 0), gGridLastX), r = std::min(std::max(row, 0), gGridLastY);
    gRotCentre[2] = gHeights[(size_t)r * gGridCountX + c];
  }
}

void SetRotationCentreToWork() {
  if (gBatchMode) return;
  if (gTargetAreaOn) {
    gRotCentre[0] = (gTargetArea[0] + gTargetArea[3]) / 2 - gWorkOriginX;
    gRotCentre[1] = (gTargetArea[1] + gTargetArea[4]) / 2 - gWorkOriginY;
    gRotCentre[2] = (gTargetArea[2] + gTargetArea[5]) / 2;
  } else {
    gRotCentre[0] = gGridCountX * gWorkPitch / 2;
    gRotCentre[1] = gGridCountY * gWorkPitch / 2;
    gRotCentre[2] = (gWorkBottomZ + gWorkTopZ) / 2;
  }
}

void SetRotationCentreToPickedPoint() {
  if (gBatchMode) return;
  for (int i = 0; i < 3; i++) gRotCentre[i] = gPickedWorldPoint[i];
}

void ApplyViewChange(WindowHandle hwnd) {
  if (gBatchMode) return;
  if (gWorkState == WORK_STATE_EMPTY) {
    UpdateViewRotation();
    return;
  }
  gSkipPanelPaint = 1;
  if (gCtrlHeld) {
    UpdateViewRotation();
    SetRotationCentreToWork();
    FitViewToWindow();
    return;
  }
  // Pick with the old view, so the view turns about the point under the cursor.
  int col = -1, row = 0;
  PickAtCursor(hwnd, &col, &row);
  UpdateViewRotation();
  if (col >= 0) SetRotationCentreAtCell(col, row);
}

void ResetViewState() {
  gViewAngleA = gInitialViewAngleA = 315.0f;
  gViewAngleB = gInitialViewAngleB = 45.0f;
  ComputeViewTrigonometry();
  gViewScale = 1.0;
  gRotCentre[0] = gRotCentre[1] = gRotCentre[2] = 100.0;
  gViewRect = ScreenRect{140, 15, 140, 15};
  gViewWidth = gViewHeight = 0;
  gViewCentreX = gViewCentreY = 0;
  gScreenCentre[0] = gScreenCentre[1] = 0.5;
  gPerspective = 1;
  // Until a model is reset: the rule applied to the initial centre.
  gEyeDistance = 2000.0;
  gViewOctant = 0;
  gDrawBlockCells = 1;
  gDisplayCols = gDisplayRows = 0;
  gLastDisplayCol = gLastDisplayRow = 0;
  gLastQuadCol = gLastQuadRow = 0;
  gLastColCells = gLastRowCells = 1;
  gFrontWallPointCount = gSideWallPointCount = 0;
  gSideWallCellCol = gFarSideCellCol = gSideWallDisplayCol = gFarDisplayCol = 0;
  gDrawColDir = gDrawRowDir = 1;
  gDrawColCellStep = gDrawRowCellStep = 1;
  gFrontWallCellRow = gBackCellRow = gFrontWallDisplayRow = gBackDisplayRow = 0;
  gVisibleMinCol = gVisibleMaxCol = gVisibleMinRow = gVisibleMaxRow = 0;
  gDrawColFirst = gDrawColLast = gDrawRowFirst = gDrawRowLast = 0;
  for (int i = 0; i < 4; i++) gBoxBottomX[i] = gBoxBottomY[i] = 0;
  gLightDir[0] = gLightDir[1] = 0.0;
  gLightDir[2] = 1.0;
  gLightAzimuthDeg = gLightPolarDeg = 0.0;
  gLightElevationDeg = gLightScreenAxisDeg = 0.0;
  gLightDragAlong = 0.0;
  gLightDragRadius = 1.0;
  gLightDragMode = 0;
  gFlatShade = 0;
  gRerender = 0;
  gSkipPanelPaint = gForcePanelPaint = 0;
  gViewMoving = gZoomedIn = gZoomedOut = 0;
  gRenderedBlockCells = 1;
  gRenderedMeshMode = 0;
}

// The globals start from their reset values.
[[maybe_unused]] static const int gViewStateInitialised = (ResetViewState(), 1);
