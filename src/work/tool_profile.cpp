// The tool's lower surface by radial zone: tip, corner, side, neck and
// taper, holder; see tool_profile.h. Each bound is inclusive, so a distance
// on a zone's edge takes that zone's formula.
#include "work/tool_profile.h"

#include <cmath>

#include "defs/current_tool.h"
#include "defs/tool_table.h"

namespace {

// d is the distance when known (d >= 0), else -1 and taken from d2 where a
// zone needs it.
inline double Distance(double d, double d2) { return d >= 0 ? d : std::sqrt(d2); }

inline double SideLine(double tipZ, double d) { return tipZ + gCutSideOffset + gCutSideSlope * d; }

double HolderZ(double tipZ, double d, double d2) {
  const double *h = gArborProfileHeights, *r = gArborProfileRadii;
  const int steps = gCurToolArbor.stepCount < 0 ? 0
                    : gCurToolArbor.stepCount > ARBOR_MAX_STEPS ? (int)ARBOR_MAX_STEPS
                                                                : (int)gCurToolArbor.stepCount;
  if (gCurToolArbor.kind == ARBOR_KIND_ARBOR3) {
    for (int i = 1; i <= steps + 1; i++) {
      if (d2 > gArborProfileRadiiSq[i]) continue;
      if (i == 1) return tipZ + h[0];
      if (gCurToolArbor.stepCodes[i - 2] == 0) return tipZ + h[i - 1];
      d = Distance(d, d2);
      return tipZ + h[i - 2] + (d - r[i - 1]) * (h[i - 1] - h[i - 2]) / (r[i] - r[i - 1]);
    }
  } else if (gCurToolArbor.kind == ARBOR_KIND_ARBOR2) {
    if (d2 <= gArborProfileRadiiSq[0]) return tipZ + h[0];
    for (int i = 1; i <= steps; i++) {
      if (d2 > gArborProfileRadiiSq[i]) continue;
      d = Distance(d, d2);
      return tipZ + h[i - 1] + (d - r[i - 1]) * (h[i] - h[i - 1]) / (r[i] - r[i - 1]);
    }
  } else {
    for (int i = 1; i <= steps; i++)
      if (d2 <= gArborProfileRadiiSq[i]) return tipZ + h[i - 1];
  }
  // The top radius is the last step's, so only a table that disagrees with
  // it ends here.
  return SideLine(tipZ, Distance(d, d2));
}

double ProfileZ(double tipZ, double cornerCentreZ, double d, double d2) {
  if (d2 <= gCutCornerCentreRadiusSq) {
    if (gCutBottomSlope == 0) return tipZ;
    if (gCurTool.kind == TOOL_KIND_OVAL) {
      if (d2 < gCutOvalHalfWidthSq) return tipZ + gCutOvalHalfHeight * (1 - std::sqrt(1 - d2 / gCutOvalHalfWidthSq));
      return tipZ + gCutOvalHalfHeight;
    }
    if (gCutTipRadius == 0) return tipZ + gCutBottomSlope * Distance(d, d2);
    if (d2 <= gCutTipRadiusSq) return tipZ;
    return tipZ + (Distance(d, d2) - gCutTipRadius) * gCutBottomSlope;
  }
  if (d2 <= gCutSideStartRadiusSq) {
    const double rho = gCutCornerRadius, rhoSq = gCutCornerRadiusSq;
    if (gCutBottomEndRadius == 0) return d2 < rhoSq ? cornerCentreZ - std::sqrt(rhoSq - d2) : cornerCentreZ;
    d = Distance(d, d2);
    if (gCurTool.cornerRadius > 0) {
      double t = d - gCutBottomEndRadius;
      return t < rho ? cornerCentreZ - std::sqrt(rhoSq - t * t) : cornerCentreZ;
    }
    double t = rho - d + gCutBottomEndRadius;
    return t < rho ? cornerCentreZ - rho + std::sqrt(rhoSq - t * t) : cornerCentreZ - rho;
  }
  if (d2 <= gCutRadiusSq) return SideLine(tipZ, Distance(d, d2));
  if (d2 <= gCutShankRadiusSq) {
    d = Distance(d, d2);
    const double neck = gCurToolLength.neckLength;
    // Both neck-and-taper kinds (with and without the cutting-length rise)
    // have the neck-top radius.
    const int kind = gCurToolLength.kind;
    if (kind == LENGTH_KIND_NECK_TAPER || kind == LENGTH_KIND_NECK_TAPER_CUTTING) {
      if (d2 <= gCutNeckTopRadiusSq) return tipZ + neck + (d - gCutRadius) * gCutNeckSlope;
      return tipZ + neck + gCurToolLength.taperLength + (d - gCutNeckTopRadius) * gCutTaperSlope;
    }
    return tipZ + neck + (d - gCutRadius) * gCutTaperSlope;
  }
  if (!gCurToolArbor.present || d2 > gArborTopRadiusSq) return SideLine(tipZ, Distance(d, d2));
  return HolderZ(tipZ, d, d2);
}

}  // namespace

double ToolProfileZ(double tipZ, double cornerCentreZ, double d, double d2) {
  return ProfileZ(tipZ, cornerCentreZ, d, d2);
}

double ToolProfileZFromSquare(double tipZ, double cornerCentreZ, double d2) {
  return ProfileZ(tipZ, cornerCentreZ, -1.0, d2);
}
