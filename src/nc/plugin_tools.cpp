// Tools of a read plug-in and the plug-in tool conversions; see
// plugin_tools.h. Every count and index a plug-in hands back is bounded
// before it is used.
#include "nc/plugin_tools.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/plugin_loader.h"
#include "defs/current_tool.h"
#include "defs/tool_reader.h"  // ClampTaperUpperDiameter, RadiusMillCentreOffset
#include "defs/tool_table.h"
#include "nc/comment_tools.h"  // gTempTool
#include "nc/interpreter.h"  // gRunStartPoint, gLastProgrammed, gCurrentMove
#include "nc/nc_source.h"    // gNcFilePath
#include "work/work_grid.h"    // gWorkPitch

namespace {

const double kRadPerDeg = 0.017453292519943295;

const ReadPlugin *ActiveReadPlugin() {
  if (gReadPluginIndex < 0 || gReadPluginIndex >= PLUGIN_SLOTS) return nullptr;
  const ReadPlugin &p = gReadPlugins[gReadPluginIndex];
  return p.module ? &p : nullptr;
}

// The plug-in's tool into tool 0; 1 when it named one (kind 0 or more).
int TakePluginTool(const ReadPlugin &p) {
  ToolRecord &t = gToolRecords[0];
  int32_t kind = 0, pen = -1;
  float radii[2] = {0, 0}, side[2] = {0, 0}, values[2] = {0, 0}, shift = PLUGIN_NO_SHIFT;
  char name[PX_TOOL_NAME_SIZE + 256] = {};
  p.tool(&kind, &t.diameter, radii, &t.cornerCentreRadius, &t.cornerCentreHeight, &t.bottomAngle, side, values,
         &t.cuttingLength, name, &shift, &pen);
  name[PX_TOOL_NAME_SIZE - 1] = 0;
  if (name[0]) {
    free(t.name);
    t.name = strdup(name);
  }
  t.kind = kind;
  // The plug-in writes the bottom angle into the record; the angle pair
  // carries it on, so that the conversion keeps it.
  float angles[2] = {t.bottomAngle, 0};
  ToolRecordFromPluginArgs(&t, radii, angles, side, values);
  if (t.kind < 0) return 0;
  CompleteToolGeometry(&t);
  t.defined = 1;
  gToolShifts[0] = shift;
  if (pen >= 0 && pen <= 7) gToolPens[0] = pen;
  gTempTool = 1;
  gInitialToolNo = gCurrentToolNo = 0;
  memset(&gToolArbors[0], 0, sizeof gToolArbors[0]);
  memset(&gToolLengths[0], 0, sizeof gToolLengths[0]);
  if (p.toolLen) {
    ToolLengthRecord &l = gToolLengths[0];
    float lengthValues[3] = {0, 0, 0};
    p.toolLen(&l.kind, &l.length, &l.neckLength, &l.taperLength, lengthValues);
    ToolLengthRecordFromPluginArgs(&l, lengthValues);
  }
  if (p.arbor) {
    ArborRecord &a = gToolArbors[0];
    p.arbor(&a.present, &a.kind, &a.stepCount, a.diameters, a.lengths, a.stepCodes);
    if (a.stepCount < 0) a.stepCount = 0;
    if (a.stepCount > ARBOR_MAX_STEPS) a.stepCount = ARBOR_MAX_STEPS;
  }
  return 1;
}

}  // namespace

void DefineToolFromPathReader() {
  const ReadPlugin *p = ActiveReadPlugin();
  if (!p) return;
  if (p->open) p->open(gNcFilePath);
  if (p->tool && gToolRecords && TakePluginTool(*p)) {
    SelectTool(0, 1, 0.0);
    SelectTool(0, 0, gWorkPitch);
  }
  if (p->startPoint) {
    double point[3] = {gRunStartPoint[0], gRunStartPoint[1], gRunStartPoint[2]};
    p->startPoint(point);
    if (!std::isfinite(point[0]) || !std::isfinite(point[1]) || !std::isfinite(point[2])) return;
    CurrentMove &m = gCurrentMove;
    for (int a = 0; a < 3; a++) {
      gRunStartPoint[a] = gControlPoint[a] = point[a];
      m.start[a] = m.end[a] = m.machineStart[a] = m.machineEnd[a] = point[a];
      gLastProgrammed[a] = point[a];
    }
  }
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
  if (t.kind == TOOL_KIND_7) {
    float r = t.cornerRadius;
    t.extraRadius = radii[1];
    t.extraValue1 = values[0];
    t.extraValue2 = values[1];
    if (t.cuttingLength < r) t.cuttingLength = r;
    t.verticalValue = t.sideAngle = t.bottomAngle = 0;
    t.cornerCentreHeight = r;
    t.cornerCentreRadius = t.diameter / 2 - r;
    t.kind = r == 0 ? TOOL_KIND_FLAT : 2 * r == t.diameter ? TOOL_KIND_BALL : TOOL_KIND_BULL;
  } else {
    t.extraValue1 = t.extraValue2 = 0;
  }
}

void ToolLengthRecordFromPluginArgs(ToolLengthRecord *length, const float values[3]) {
  length->shankDiameter = values[0];
  if (length->kind == LENGTH_KIND_NECK_TAPER) {
    length->neckAngle = values[1];
    length->taperAngle = values[2];
  }
}

void ToolRecordToPluginArgs(const ToolRecord &t, PluginToolArgs *args) {
  PluginToolArgs &a = *args;
  a.kind = t.upperDiameter > 0 ? 100 + t.kind : t.kind;
  a.diameter = t.diameter;
  a.radii[0] = t.cornerRadius;
  a.radii[1] = 0;
  a.cornerCentreRadius = t.cornerCentreRadius;
  a.cornerCentreHeight = t.cornerCentreHeight;
  a.bottomAngle = t.bottomAngle;
  a.side[0] = t.sideAngle;
  a.side[1] = t.upperDiameter;
  a.values[0] = t.verticalValue;
  a.values[1] = 0;
  a.cuttingLength = t.cuttingLength;
  if (t.kind == TOOL_KIND_7) {
    a.radii[1] = t.extraRadius;
    a.values[0] = t.extraValue1;
    a.values[1] = t.extraValue2;
  }
}

void ToolLengthRecordToPluginArgs(const ToolLengthRecord &l, PluginToolLengthArgs *args) {
  PluginToolLengthArgs &a = *args;
  a.kind = l.kind;
  a.length = l.length;
  a.neckLength = l.neckLength;
  a.taperLength = l.taperLength;
  a.values[0] = l.shankDiameter;
  a.values[1] = l.kind == LENGTH_KIND_NECK_TAPER ? l.neckAngle : 0;
  a.values[2] = l.kind == LENGTH_KIND_NECK_TAPER ? l.taperAngle : 0;
}

void CompleteToolGeometry(ToolRecord *tool) {
  ToolRecord &t = *tool;
  float d = t.diameter, r = t.cornerRadius;
  switch (t.kind) {
    case TOOL_KIND_BALL:
      t.cornerRadius = t.cornerCentreHeight = d / 2;
      break;
    case TOOL_KIND_BULL:
      t.cornerCentreHeight = r;
      t.cornerCentreRadius = d / 2 - r;
      break;
    case TOOL_KIND_TAPER_BALL: {
      double a = t.sideAngle * kRadPerDeg;
      t.bottomAngle = 0;
      t.diameter = (float)(2 * r * (cos(a) + tan(a) * sin(a) - tan(a)));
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
