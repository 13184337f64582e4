// Drag steps of the view and the light and the wheel zoom; see view_drag.h.
// A step smaller than 3 pixels (|dx| + |dy|) is not taken, so slow moves add
// up until they are measured whole.
#include "view/view_drag.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "view/input_state.h"  // gMouseMode
#include "port/port.h"
#include "work/work_grid.h"

ScreenPoint gCursorPos = {0, 0};
int32_t gDragSteps = 0;
uint32_t gLastDragTick = 0;

namespace {

const double kDegToRad = 0.0174532925199433;
const double kRadToDeg = 57.29577951308232;

struct DragStep {
  ScreenPoint p;
  int32_t dx, dy;
};

// The common start of a drag step; 0 when the step is not taken.
int BeginDragStep(WindowHandle hwnd, DragStep *d) {
  if (gWorkState < WORK_STATE_UNIFORM) return 0;
  gLastDragTick = GetTickMilliseconds();
  GetCursorClientPoint(hwnd, &d->p);
  d->dx = d->p.x - gCursorPos.x;
  d->dy = d->p.y - gCursorPos.y;
  return std::abs(d->dx) + std::abs(d->dy) >= 3;
}

void AcceptDragStep(const DragStep &d) {
  gCursorPos = d.p;
  gRerender = 1;
  gSkipPanelPaint = 1;
}

// Signed 2.5-degree steps of a drag of `pixels` against the view half size
// (`perHalf` steps over half the view); negative when `negative`.
int32_t DragAngleSteps(int32_t pixels, int32_t perHalf, int32_t half, int negative) {
  int32_t steps = (int32_t)(std::abs(pixels) * (double)perHalf / std::max(1, half) + 0.5);
  return negative ? -steps : steps;
}

// An angle turned by whole steps, kept in [0, 360).
double TurnAngle(double angle, int32_t steps) {
  double a = angle + 2.5 * steps;
  while (a >= 360) a -= 360;
  while (a < 0) a += 360;
  return a;
}

double Clamp(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

void DragRotateOrZoomView(WindowHandle hwnd) {
  DragStep d;
  if (!BeginDragStep(hwnd, &d)) return;
  const int horizontal = std::abs(d.dx) > std::abs(d.dy);
  if (gMouseMode == MOUSE_MODE_ROTATE && horizontal) {
    int32_t steps = DragAngleSteps(d.dx, 72, gViewCentreX, d.dx < 0);  // 180 degrees over half the view
    if (steps == 0) return;
    gDragSteps = steps;
    gViewAngleA = (float)TurnAngle(gViewTurn, steps);
    gLightDragMode = 1;
    gViewMoving = 1;
    UpdateViewRotation();
    AcceptDragStep(d);
  } else if (gMouseMode == MOUSE_MODE_ROTATE) {
    // Dragging down tilts towards the top view.
    int32_t steps = DragAngleSteps(d.dy, 36, gViewCentreY, d.dy > 0);
    gDragSteps = steps;
    if (steps == 0) return;
    float tilt = (float)Clamp(gViewAngleB + 2.5 * steps, 0, 90);
    if (tilt == gViewAngleB) {
      gCursorPos = d.p;
      return;
    }
    gViewAngleB = tilt;
    gLightDragMode = 2;
    gViewMoving = 1;
    UpdateViewRotation();
    AcceptDragStep(d);
  } else if (gMouseMode == MOUSE_MODE_ZOOM) {
    // Dragging right or down enlarges.
    double delta = horizontal ? d.dx : d.dy;
    double half = std::max(1, horizontal ? gViewCentreX : gViewCentreY);
    if (delta > 0) {
      gViewScale *= std::pow(1.1, 20 * delta / half);
      gZoomedIn = 1;
    } else {
      gViewScale /= std::pow(1.1, -20 * delta / half);
      gZoomedOut = 1;
    }
    ComputeDrawStep(1);
    gLastDragTick = 0;
    AcceptDragStep(d);
  } else {
    // The picture follows the cursor: the centre moves against the drag in
    // the plane facing the viewer.
    double du = -d.dx / gViewScale, dv = d.dy / gViewScale, t = gCosTilt * dv;
    gRotCentre[0] += gCosTurn * du + gSinTurn * t;
    gRotCentre[1] += gCosTurn * t - gSinTurn * du;
    gRotCentre[2] += -dv * gSinNegTilt;
    gLastDragTick = 0;
    gViewMoving = 1;
    AcceptDragStep(d);
  }
}

void ZoomViewByWheel(WindowHandle, short steps) {
  if (steps > 0) {
    gViewScale *= std::pow(1.1, steps);
    gZoomedIn = 1;
  } else {
    gViewScale /= std::pow(1.1, -steps);
    gZoomedOut = 1;
  }
  ComputeDrawStep(1);
  gSkipPanelPaint = 1;
  gRerender = 1;
}

void DragRotateLight(WindowHandle hwnd) {
  DragStep d;
  if (!BeginDragStep(hwnd, &d)) return;
  if (std::abs(d.dx) > std::abs(d.dy)) {
    int32_t steps = DragAngleSteps(d.dx, 72, gViewCentreX, d.dx < 0);
    if (steps == 0) return;
    gDragSteps = steps;
    gLightAzimuthDeg = TurnAngle(gLightAzimuthDeg, steps);
    gLightDragMode = 1;
    UpdateLightDirection(1);
  } else {
    // The screen's horizontal axis, as a direction about Z.
    double s = 270 - gViewTurn;
    if (s < 0) s += 360;
    s += 90;
    if (s >= 360) s -= 360;
    gLightScreenAxisDeg = s;
    double rel = gLightAzimuthDeg - s;
    if (rel >= 180) rel -= 360;
    double h = std::sqrt(gLightDir[0] * gLightDir[0] + gLightDir[1] * gLightDir[1]);
    double u = std::cos(rel * kDegToRad) * h, w = std::sin(rel * kDegToRad) * h;
    double r = std::sqrt(w * w + gLightDir[2] * gLightDir[2]);
    if (r == 0) return;
    double previous = gLightElevationDeg;
    double e = std::asin(Clamp(w / r, -1, 1)) * kRadToDeg;
    gLightElevationDeg = e;
    int32_t steps = DragAngleSteps(d.dy, 36, gViewCentreY, d.dy > 0);
    if (steps == 0) return;
    gDragSteps = steps;
    double elevation = Clamp(e + 2.5 * steps, -90, 90);
    gLightElevationDeg = elevation;
    if (elevation == previous) {
      gCursorPos = d.p;
      return;
    }
    gLightDragAlong = u;
    gLightDragRadius = r;
    gLightDragMode = 2;
    UpdateLightDirection(2);
  }
  AcceptDragStep(d);
}

void ResetViewDragState() {
  gCursorPos = ScreenPoint{0, 0};
  gDragSteps = 0;
  gLastDragTick = 0;
}
