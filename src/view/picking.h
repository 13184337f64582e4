// Picking and measuring: the grid node under the cursor, the point in the
// plane through the rotation centre, and the click on the view that collects
// measured points (distance to the previous point, local radii of curvature
// along X and Y, radius of the circle through the last three points), shows
// the distance to the basic model and the NC line that cut the point, or
// chooses the stop point of the next run. The point list is shared with the
// strokes, the panel and the point-path NC writer; the main window empties
// it when the user chooses a mouse mode.
#ifndef PAXLOM_VIEW_PICKING_H
#define PAXLOM_VIEW_PICKING_H

#include <cstdint>

#include "view/view_drag.h"  // gCursorPos
#include "view/view_state.h"

// PointList, work coordinates; both buffers are allocated at start.
enum { POINT_LIST_CAPACITY = 10000 };
extern int32_t gPointCount;
extern float (*gPointXyz)[3];   // POINT_LIST_CAPACITY points
extern uint8_t *gPointPenDown;  // 1: the point continues the stroke

// Pick results.
extern ScreenPoint gPrevCursorPos;
extern double gPickedWorldPoint[3];     // grid-local
extern int32_t gPickedCol, gPickedRow;  // -1 and 0 when nothing was picked
extern double gLastPoint[3];            // last picked or stroked point, work coordinates
extern int32_t gPickFromPalette;        // 1: the next pick picks nothing

// Measure results.
extern double gMeasureDeltaX, gMeasureDeltaY, gMeasureDeltaZ, gMeasureDistance;
extern double gSlopeRadiusX, gSlopeRadiusY, gRadius3Pt;

// The node of the quad under (x, y), client pixels; col -1 and row 0 when
// there is none.
void PickGridCell(int x, int y, int *col, int *row);
// The point under (x, y) in the plane through the rotation centre facing
// the viewer, without perspective; grid-local.
void ScreenToWorld(int x, int y, double out[3]);
void PickAtCursor(WindowHandle hwnd, int *col, int *row);
// Radius of the circle through three points; 100000 when they lie on a line.
double CircleRadiusThrough3Points(const float p1[3], const float p2[3], const double p3[3]);
// Local radius of curvature at a node along the columns (alongRows 0, R(X))
// or the rows (1, R(Y)), from the node and its two neighbours; a border node
// uses the next inner one. Negative on a crest; 10000 when flat, of constant
// slope, or when the axis has fewer than three nodes.
double SlopeRadiusAtNode(int col, int row, int alongRows);
// The click of the measure, inspect and stop-point modes.
void PickWorkPoint(WindowHandle hwnd);

void ResetPickingState();

#endif
