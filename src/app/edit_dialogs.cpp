// The portable rules of the work edit dialogs; see edit_dialogs.h.
#include "app/edit_dialogs.h"

#include <cmath>
#include <cstring>

#include "app/menus.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "defs/text_fields.h"
#include "work/snapshot.h"
#include "work/work_grid.h"

int32_t gStripPenCode = 0;
int32_t gEmphasisPen = 1;
double gEmphasisRadius = 1.0;
double gXyzCutMinX = 0.0, gXyzCutMinY = 0.0, gXyzCutMaxX = 0.0, gXyzCutMaxY = 0.0;
int (*gEditDialogAnswer)(WindowHandle owner, int32_t dialogId) = nullptr;

int RunEditDialog(WindowHandle owner, int32_t dialogId) {
  if (gEditDialogAnswer) return gEditDialogAnswer(owner, dialogId) == 1 ? 1 : 0;
  return ShowEditDialog(owner, dialogId) == 1 ? 1 : 0;
}

namespace {
// The work's extent a limit is held to, and the axis it lies on.
double ExtentOf(int32_t which) {
  switch (which) {
    case XYZ_LIMIT_XMAX: return gWorkMaxX;
    case XYZ_LIMIT_YMAX: return gWorkMaxY;
    case XYZ_LIMIT_XMIN: return gWorkOriginX;
    default: return gWorkOriginY;
  }
}
double OriginOf(int32_t which) { return which == XYZ_LIMIT_XMAX || which == XYZ_LIMIT_XMIN ? gWorkOriginX : gWorkOriginY; }
// The limit on the other side of the same axis.
int32_t OppositeOf(int32_t which) { return (which + 2) % 4; }
int IsMaxLimit(int32_t which) { return which == XYZ_LIMIT_XMAX || which == XYZ_LIMIT_YMAX; }

double SnapToNode(double v, double origin, double pitch) {
  return origin + pitch * std::trunc((v - origin) / pitch + 0.5);
}
}  // namespace

void InitXyzCutLimits(XyzCutLimits *limits) {
  for (int32_t i = 0; i < 4; i++) {
    limits->value[i] = ExtentOf(i);
    limits->on[i] = 0;
  }
}

void SwitchXyzCutLimit(XyzCutLimits *limits, int32_t which, int32_t on) {
  if (which < 0 || which > 3) return;
  limits->on[which] = on ? 1 : 0;
  if (!on) limits->value[which] = ExtentOf(which);
}

int ClampXyzCutLimits(XyzCutLimits *limits) {
  const double p = gWorkPitch;
  int changed = 0;
  for (int32_t which = 0; which < 4; which++) {
    if (!limits->on[which]) continue;
    double v = limits->value[which], extent = ExtentOf(which), other = limits->value[OppositeOf(which)];
    double clamped;
    if (IsMaxLimit(which))
      clamped = v > extent ? extent : v < other + p ? other + p : SnapToNode(v, OriginOf(which), p);
    else
      clamped = v < extent ? extent : v > other - p ? other - p : SnapToNode(v, OriginOf(which), p);
    if (clamped != v) {
      limits->value[which] = clamped;
      changed |= 1 << which;
    }
  }
  return changed;
}

int StepXyzCutLimit(XyzCutLimits *limits, int32_t which, int32_t up) {
  if (which < 0 || which > 3 || !limits->on[which]) return XYZ_STEP_NONE;
  const double p = gWorkPitch, extent = ExtentOf(which);
  double &v = limits->value[which];
  const double other = limits->value[OppositeOf(which)];
  if (IsMaxLimit(which)) {
    if (up) {
      if (v >= extent) return XYZ_STEP_CANNOT_ENLARGE;
      v += p;
      return XYZ_STEP_DONE;
    }
    if (v <= other + p) return XYZ_STEP_NONE;
    v -= p;
    return XYZ_STEP_DONE;
  }
  if (up) {
    if (other - p <= v) return XYZ_STEP_NONE;
    v += p;
    return XYZ_STEP_DONE;
  }
  if (v <= extent) return XYZ_STEP_CANNOT_ENLARGE;
  v -= p;
  return XYZ_STEP_DONE;
}

ThinEstimate EstimateThinning(int32_t count) {
  const int32_t n = count < 2 ? 1 : count;
  ThinEstimate e;
  e.countX = gGridLastX / n + 1;
  if (gThinXEdge == 1 && (int64_t)(e.countX - 1) * n < gGridLastX) e.countX++;
  e.countY = gGridLastY / n + 1;
  if (gThinYEdge == 1 && (int64_t)(e.countY - 1) * n < gGridLastY) e.countY++;
  if (e.countX < 2) e.countX = 2;
  if (e.countY < 2) e.countY = 2;
  const int64_t nodes = (int64_t)e.countX * e.countY;
  const int64_t bytesPerNode = gDmfSaveLevel == 1 ? 4 : gDmfSaveLevel == 2 ? 5 : 9;
  e.dmfBytes = nodes * bytesPerNode + 168;
  double layers = std::ceil((gWorkTopZ - gWorkBaseZ) / n) + 1.0;
  int64_t r = std::isfinite(layers) && layers > 2.0 ? (int64_t)layers : 2;
  e.dmeBytes = 30 * (nodes + r * (e.countX + e.countY)) + 152;
  return e;
}

void FormatVolumeDifference(char *text, size_t capacity) {
  if (capacity > 26) capacity = 26;  // at most 25 characters
  if (gVolumeUnitM3)
    FormatString(text, capacity, gEnglishUi ? "%f (Cubic m)" : "%f (立方m)", gVolumeDifference * 1e-9);
  else
    FormatString(text, capacity, gEnglishUi ? "%.3f (Cubic mm)" : "%.3f (立法mm)", gVolumeDifference);
}

int IsDifferencePenValid(int32_t penColor, int32_t pen) { return !penColor || (pen >= 1 && pen <= 7); }

void ResetEditDialogState() {
  gStripPenCode = 0;
  gEmphasisPen = 1;
  gEmphasisRadius = 1.0;
  gXyzCutMinX = gXyzCutMinY = gXyzCutMaxX = gXyzCutMaxY = 0.0;
  gEditDialogAnswer = nullptr;
}
