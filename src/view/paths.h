// Line drawings over the shaded work: the path of the move being run, the
// lines between the work and the basic (target) model, the machine and work
// axes with the control point, the orientation triad in the view's lower
// left corner, the work box while the view is dragged and the light
// direction while the light is turned. The points are worked out here and
// drawn by the few primitives at the end of this file: paths_gdi.cpp draws
// them with GDI, paths_posix.cpp writes them to the drawing log of the
// native tests. Everything does nothing in batch mode.
#ifndef PAXLOM_VIEW_PATHS_H
#define PAXLOM_VIEW_PATHS_H

#include <cstdint>

#include "view/dirty_redraw.h"  // DrawSurface
#include "view/view_state.h"

// An opaque pen (an HPEN on Windows).
typedef void *PenHandle;

// Set by the run when Shift is held at its start: rapids leave no trace.
extern int32_t gHideRapidPaths;

// Orientation triad, screen pixels: the origin, the ends of the X, Y and Z
// axes and the strokes of their letters.
struct TriadGlyph {
  int32_t shown;       // 0: the axis projects onto the origin
  int32_t strokes;     // polylines in points, one after the other
  int32_t lengths[2];  // points of each stroke
  ScreenPoint points[5];
};
extern ScreenPoint gTriadOrigin;
extern ScreenPoint gTriadAxisEnds[3];
extern TriadGlyph gTriadGlyphs[3];

// Where the work-origin axes were last drawn, screen pixels (-32768 when
// they were not): a right click near it opens the origin popup.
struct WorkOriginMark {
  int16_t x, y;
};
extern WorkOriginMark gWorkOriginMark;

// Arcs of a path are drawn in at least 3 and at most this many segments.
enum : int32_t { ARC_PATH_SEGMENT_MAX = 3600 };

// d = c u + s v; out = centre + r d / |d| + h w (out unchanged when |d| is 0).
void EvalArcPoint3(const double centre[3], const double u[3], const double v[3], const double w[3], double r, double c,
                   double s, double h, double out[3]);
// Segments of an arc path of length L (helical rise included) at the move
// pitch: ceil(L / pitch), at least 3 and at most ARC_PATH_SEGMENT_MAX (also
// for a pitch of 0 or a length that is not a number).
int ArcPathSegmentCount(double length, double pitch);

// The current move on the window, in the pens the caller chose for the kind
// of path: feeds, rapids, and lines at or above "RAPID FEEDRATE".
void DrawCurrentMove(PenHandle feedPen, PenHandle rapidPen, PenHandle fastFeedPen);
// Vertical lines between work and basic model at the display nodes in view:
// side 0 both, 1 where material is left, -1 where it is missing. Always 0.
int DrawDifferenceLines(DrawSurface hdc, int side);
void DrawAxesAndControlPoint(DrawSurface hdc);
// Recomputes the triad's points from the panel's corner and the view angles.
void UpdateTriadPoints();
void DrawOrientationTriad(DrawSurface hdc);
void DrawWorkBoxOutline(DrawSurface hdc);
void DrawLightVector(DrawSurface hdc, int thick);

// A grid-local point on the view, through the projection of the kernels.
ScreenPoint ProjectViewPoint(const double p[3]);
// A machine point of a move as the path shows it: on the work model
// (grid-local, work offset added) and, but for the command-point path, at
// the tool tip.
ScreenPoint PathPoint(const double machine[3]);

void ResetPathsState();

// ---- drawing primitives (paths_gdi.cpp / paths_posix.cpp) ----------------
enum OVERLAY_PEN : int32_t {
  OVERLAY_PEN_RED,
  OVERLAY_PEN_RED_DOT,
  OVERLAY_PEN_RED_DOT2,  // 2 pixels wide
  OVERLAY_PEN_GREEN,
  OVERLAY_PEN_PLUS,   // work above the basic model
  OVERLAY_PEN_MINUS,  // work below the basic model
  OVERLAY_PEN_CONSTRUCTION,
  OVERLAY_PEN_COUNT,
};
PenHandle GetOverlayPen(int pen);
// The window's DC as the drawing routines hold it (gPaint's).
DrawSurface GetViewWindowSurface();
// Takes the window's DC for drawing outside a paint, and gives it back.
void OpenViewWindowSurface(WindowHandle hwnd);
void CloseViewWindowSurface(WindowHandle hwnd);
// Clips to the view and remembers the pen; the end removes the clip, puts
// the pen back and makes the background opaque again.
void BeginOverlay(DrawSurface hdc);
void EndOverlay(DrawSurface hdc);
void SetOverlayTransparent(DrawSurface hdc, int transparent);
void SelectOverlayPen(DrawSurface hdc, PenHandle pen);
void DrawOverlayPolyline(DrawSurface hdc, const ScreenPoint *points, int count);

#endif
