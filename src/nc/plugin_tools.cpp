// The plug-in tool conversions; see plugin_tools.h. Single precision, as
// the records are.
#include "nc/plugin_tools.h"

#include <cmath>

#include "defs/tool_reader.h"  // ClampTaperUpperDiameter, RadiusMillCentreOffset

namespace {
const double kRadPerDeg = 0.017453292519943295;
}

void ToolRecordFromPluginArgs(ToolRecord *tool, const float radii[2], const float angles[2], const float side[2],
                              const float values[2]) {
  ToolRecord &t = *tool;
  t.cornerRadius = radii[0];
  t.bottomAngle = angles[0];
  t.sideAngle = side[0];
  t.verticalValue = values[0];
  t.upperDiameter = t.tipDiameter = 0;
  if (t.kind == 1100) {
    t.kind = TOOL_KIND_GENERAL;
    t.tipDiameter = angles[1];
    t.upperDiameter = side[1];
  } else if (t.kind == 1000) {
    t.kind = TOOL_KIND_GENERAL;
    t.tipDiameter = angles[1];
  } else if (t.kind >= 100) {
    t.kind -= 100;
    t.upperDiameter = side[1];
  }
  if (t.kind != TOOL_KIND_7) {
    t.extraValue1 = t.extraValue2 = 0;
    return;
  }
  // T-THROW: a corner on a cylinder, so a flat, ball or bull-nose cutter.
  const float r = t.cornerRadius;
  t.extraRadius = radii[1];
  t.extraValue1 = values[0];
  t.extraValue2 = values[1];
  if (t.cuttingLength < r) t.cuttingLength = r;
  t.verticalValue = t.sideAngle = t.bottomAngle = 0;
  t.cornerCentreHeight = r;
  t.cornerCentreRadius = t.diameter / 2 - r;
  t.kind = r == 0 ? TOOL_KIND_FLAT : 2 * r == t.diameter ? TOOL_KIND_BALL : TOOL_KIND_BULL;
}

void ToolLengthRecordFromPluginArgs(ToolLengthRecord *length, const float values[3]) {
  length->shankDiameter = values[0];
  if (length->kind == LENGTH_KIND_NECK_TAPER) {
    length->neckAngle = values[1];
    length->taperAngle = values[2];
  }
}

void ToolRecordToPluginArgs(const ToolRecord *tool, int32_t *type, float radii[2], float *sideAngle,
                            float values[2]) {
  const ToolRecord &t = *tool;
  *type = t.upperDiameter > 0 ? t.kind + 100 : t.kind;
  radii[0] = t.cornerRadius;
  radii[1] = 0;
  *sideAngle = t.sideAngle;
  values[0] = t.verticalValue;
  values[1] = 0;
  if (t.kind == TOOL_KIND_7) {
    radii[1] = t.extraRadius;
    values[0] = t.extraValue1;
    values[1] = t.extraValue2;
  }
}

void ToolLengthRecordToPluginArgs(const ToolLengthRecord *length, float values[3]) {
  values[0] = length->shankDiameter;
  values[1] = values[2] = 0;
  if (length->kind == LENGTH_KIND_NECK_TAPER) {
    values[1] = length->neckAngle;
    values[2] = length->taperAngle;
  }
}

void CompleteToolGeometry(ToolRecord *tool) {
  ToolRecord &t = *tool;
  const float d = t.diameter, r = t.cornerRadius;
  switch (t.kind) {
    case TOOL_KIND_BALL:
      t.cornerRadius = t.cornerCentreHeight = d / 2;
      break;
    case TOOL_KIND_BULL:
      t.cornerCentreHeight = r;
      t.cornerCentreRadius = d / 2 - r;
      break;
    case TOOL_KIND_TAPER_BALL: {
      const double a = t.sideAngle * kRadPerDeg;
      t.bottomAngle = 0;
      t.diameter = (float)(2 * r * (std::cos(a) + std::tan(a) * std::sin(a) - std::tan(a)));
      // As the tool table reader does: an upper diameter given is kept
      // within the side line up to the flute length.
      if (t.upperDiameter > 0)
        ClampTaperUpperDiameter(t.diameter, r, 0, t.sideAngle, t.cuttingLength, &t.upperDiameter);
      break;
    }
    case TOOL_KIND_RADIUS:
      t.cornerCentreRadius = RadiusMillCentreOffset(d, r, t.cornerCentreHeight);
      break;
    case TOOL_KIND_GENERAL:
      if (t.upperDiameter > 0)
        ClampTaperUpperDiameter(d, r, t.bottomAngle, t.sideAngle, t.cuttingLength, &t.upperDiameter);
      break;
    default:
      break;
  }
}
