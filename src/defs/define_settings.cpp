// The [Define] section of the settings file, in two blocks that the settings
// reader calls between its other sections. See define_settings.h.
#include "defs/define_settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/colors.h"
#include "defs/settings.h"
#include "defs/text_fields.h"
#include "defs/tool_table.h"
#include "nc/interpreter.h"
#include "view/view_state.h"
#include "work/work_grid.h"

#include <initializer_list>

int32_t gOptimizeDrawing;
float gOptimizeDots;
int32_t gMeshMode, gDisplayGuidance, gTargetAreaOn;
double gTargetArea[6];
int32_t gColorMode, gToolTopColorMode;
float gWorkMargin[3];
int32_t gLoadControlPointMode, gNewControlPointMode;
double gLoadSpecifiedPoint[3], gSpecifiedPoint[3];
int32_t gToolBasePoint;
double gMinWorkPitch, gWorkPitchSetting;
int32_t gWorkPitchAuto, gAutoPitchCells, gMovePitchAuto;
double gMovePitchFactor, gMovePitch;
float gWeldingHeight, gWeldingWidth;
int32_t gWeldingPen;
float gGrinderDepth, gGrinderWidth;
int32_t gGrinderPen;
float gPaperDepth, gPaperWidth;
int32_t gPaperPen;
float gBrushWidth, gHeraWidth;
int32_t gRapidCutCheck, gArborCheck, gLengthType, gHeightCheck, gChipWidthCheck, gSpindleCheck;
int32_t gSpindleCheckLimits;
double gSpindleLowerLimit, gSpindleUpperLimit;
int32_t gAnyCheckStops;
double gRapidFeedThreshold;
int32_t gToolClearanceMode;
double gToolClearanceValue;
int32_t gArborClearanceMode;
double gArborClearanceValue;
int32_t gPathWhileCutting, gPathWithResult;
int32_t gToolDisplay, gConstructionPointDisplay, gBoundaryBox, gBasicAxis, gProgressBar;
char gProgressName[24];
int32_t gFitOnResize, gSoundOn, gIgnoreRapidMoves, gDifferenceMode;
int32_t gNcThreadCount, gNcWorkerCount, gOffsetThreadCount, gVolumeUnitM3;
float gOffsetAmount;
int32_t gStopKeyCode, gEscapeKeyCode, gDiscolorationMode;
float gDiscolorationUpper, gDiscolorationLower;
int32_t gDifferenceArea;
double gDifferenceMargin;
int32_t gDifferenceDirection, gDifferencePenColor, gDifferencePen, gDifferenceRecolor;
double gDifferenceOffset;
int32_t gImeNew;
float gExpandRate;
int32_t gThinCount, gThinXEdge, gThinYEdge;

namespace {
const double kDegreesPerRadian = 57.29577951308232;

// The section's value of a key (256 characters).
struct Value {
  char text[256];
  Value(const char *key, const char *fallback) { ReadSettingText("Define", key, fallback, text, sizeof text); }
  int Is(const char *word) const { return SettingIs(text, word); }
  double Field() const {
    int position = 0;
    double v;
    ReadDoubleField(&position, text, &v);
    return v;
  }
};

// Three numbers: the first of the value, then one after each ",".
void ReadTriple(const char *text, double out[3]) {
  int position = 0;
  ReadDoubleField(&position, text, &out[0]);
  ReadNextDoubleField(&position, text, &out[1]);
  ReadNextDoubleField(&position, text, &out[2]);
}

// A whole decimal integer (blanks around allowed), for counts where a
// misspelt word must not silently become a number.
int ParseWholeInteger(const char *text, int *out) {
  char *end;
  long v = strtol(text, &end, 10);
  if (end == text) return 0;
  while (*end == ' ' || *end == '\t') end++;
  if (*end || v < -100000 || v > 100000) return 0;
  *out = (int)v;
  return 1;
}

// More cutting threads than processors only wait for each other, and a
// 32-bit process runs out of room for thread stacks long before 1000.
const int kMaxCutThreads = 64;

// "NO"/"OFF" 0, "ON"/"YES" the processor count, else the number, at most
// the processor count and kMaxCutThreads; -1 refused.
int ReadThreadCount(const Value &v) {
  int most = std::min(std::max(gProcessorCount, 1), kMaxCutThreads);
  if (v.Is("NO") || v.Is("OFF")) return 0;
  if (v.Is("ON") || v.Is("YES")) return most;
  int n;
  if (!ParseWholeInteger(v.text, &n) || n < 0) return -1;
  return std::min(n, most);
}

void ReadLightVector() {
  Value v("LIGHT VECTOR", "(0.0,0.0,1.0)");
  double d[3];
  ReadTriple(v.text, d);
  double length = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (!(length > 0) || !std::isfinite(length)) {
    // No direction to light from: the shading would divide by zero.
    ReportRefusedSetting("LIGHT VECTOR");
    d[0] = d[1] = 0;
    d[2] = length = 1;
  }
  for (int i = 0; i < 3; i++) gLightDir[i] = d[i] / length;
  double g = sqrt(gLightDir[0] * gLightDir[0] + gLightDir[1] * gLightDir[1]);
  if (g == 0) {
    gLightAzimuthDeg = gLightPolarDeg = 0;
    return;
  }
  double c = gLightDir[0] / g;
  c = c < -1 ? -1 : c > 1 ? 1 : c;
  gLightAzimuthDeg = acos(c) * kDegreesPerRadian;
  if (gLightDir[1] < 0) gLightAzimuthDeg = 360 - gLightAzimuthDeg;
  gLightPolarDeg = asin(g > 1 ? 1 : g) * kDegreesPerRadian;
}

}  // namespace

int IsMovePitchSound(double movePitch, double workPitch) {
  return std::isfinite(movePitch) && movePitch >= kMinMovePitchRatio * workPitch && movePitch > 0;
}

namespace {

void ReadPitches() {
  if (gPitchGiven) return;
  Value work("PITCH(WORK)", "1.0");
  if (work.Is("AUTO")) {
    gWorkPitch = gWorkPitchSetting = 1.0;
    gWorkPitchAuto = 1;
    int cells = atoi(work.text + 4);
    if (cells < 0) {
      ReportRefusedSetting("PITCH(WORK)");
      cells = 0;
    }
    gAutoPitchCells = cells ? cells : 20000;
  } else {
    double pitch = atof(work.text);
    // Wider than any machine, the tools' grid values overflow.
    if (!(pitch > 0) || !(pitch <= kWorkCoordinateMax)) {
      ReportRefusedSetting("PITCH(WORK)");
      pitch = 1.0;
    }
    gWorkPitchAuto = 0;
    gWorkPitch = gWorkPitchSetting = pitch;
  }
  // The automatic work pitch is chosen later, never below its minimum.
  double finestWork = gWorkPitchAuto ? gMinWorkPitch : gWorkPitch;
  Value move("PITCH(MOVE)", "1.0");
  if (move.Is("AUTO")) {
    double factor = atof(move.text + 4);
    if (!std::isfinite(factor) || factor < 0 || (factor > 0 && factor < kMinMovePitchRatio)) {
      ReportRefusedSetting("PITCH(MOVE)");
      factor = 0;
    }
    gMovePitchAuto = 1;
    gMovePitchFactor = factor ? factor : 1.0;
    gMovePitch = gMovePitchFactor * gWorkPitch;
  } else {
    double pitch = atof(move.text);
    if (!IsMovePitchSound(pitch, finestWork)) {
      ReportRefusedSetting("PITCH(MOVE)");
      pitch = 1.0;
    }
    gMovePitchAuto = 0;
    gMovePitch = pitch;
  }
}

// "NO" 0, "OUTPUT" 1, "STOP" 3, other 2.
int ReadCheckLevel(const char *key) {
  Value v(key, "NO");
  return v.Is("NO") ? 0 : v.Is("OUTPUT") ? 1 : v.Is("STOP") ? 3 : 2;
}

void ReadChecks() {
  Value interference("INTERFERENCE", "YES");
  if (interference.Is("NO")) {
    gRapidCutCheck = 0;
    gArborCheck = 1;
  } else if (interference.Is("TOOL")) {
    gRapidCutCheck = gArborCheck = 1;
  } else if (interference.Is("ARBOR")) {
    gRapidCutCheck = 0;
    gArborCheck = 3;
  } else if (interference.Is("STOP")) {
    gRapidCutCheck = 2;
    gArborCheck = 3;
  } else {
    gRapidCutCheck = 1;
    gArborCheck = 3;
  }
  Value length("LENGTH TYPE", "TYPE1");
  gLengthType = length.Is("TYPE2") ? 2 : length.Is("TYPE3") ? 3 : length.Is("TYPE4") ? 4 : 1;
  Value arbor("ARBOR CHECK", "NG");
  if (arbor.Is("NO")) gArborCheck = 0;
  if (arbor.Is("OUTPUT")) gArborCheck = 1;
  if (arbor.Is("CUT")) gArborCheck = 2;
  if (arbor.Is("YES")) gArborCheck = 3;
  if (arbor.Is("STOP")) gArborCheck = 4;
  gHeightCheck = ReadCheckLevel("HEIGHT CHECK");
  gChipWidthCheck = ReadCheckLevel("CHIP-W CHECK");
  Value spindle("SPINDLE CHECK", "NO");
  gSpindleCheck = spindle.Is("NO") ? 0 : spindle.Is("STOP") ? 2 : 1;
  if (gSpindleCheck && strlen(spindle.text) > 3) {
    // Two limits from the fourth character on, the second after a ",".
    const char *limits = spindle.text + 3;
    int position = 0;
    double low, high;
    ReadDoubleField(&position, limits, &low);
    int first = position;
    if (strpbrk(limits, "1234567890-.") && strchr(limits + first, ',')) {
      ReadNextDoubleField(&position, limits, &high);
      gSpindleLowerLimit = low;
      gSpindleUpperLimit = high;
      gSpindleCheckLimits = 1;
    }
  }
  gAnyCheckStops = gRapidCutCheck == 2 || gArborCheck == 4 || gHeightCheck == 3 || gChipWidthCheck == 3 ||
                   gSpindleCheck == 2;
}

// "NO" 0, "YES" 1, else 2 with the number.
void ReadClearance(const char *key, int32_t *mode, double *value) {
  Value v(key, "NO");
  if (v.Is("NO")) {
    *mode = 0;
  } else if (v.Is("YES")) {
    *mode = 1;
  } else {
    *mode = 2;
    *value = atof(v.text);
  }
}

void ReadDisplayAndRunKeys() {
  if (Value("PATH(START)", "NO").Is("YES")) gPathWhileCutting = 1;
  if (Value("PATH(RESULT)", "YES").Is("YES")) gPathWithResult = 1;
  if (Value("TOOL DISPLAY", "ON").Is("OFF")) gToolDisplay = 0;
  if (Value("CONSTRUCTION POINT", "OFF").Is("ON")) gConstructionPointDisplay = 1;
  if (Value("BOUNDARY BOX", "ON").Is("OFF")) gBoundaryBox = 0;
  Value axis("BASIC AXIS", "YES");
  if (axis.Is("NO") || axis.Is("OFF")) gBasicAxis = 0;
  if (axis.Is("ON")) gBasicAxis = 1;
  Value progress("PROGRESS BAR", "YES");
  if (progress.Is("NO") || progress.Is("OFF")) gProgressBar = 0;
  if (progress.Is("ON")) gProgressBar = 1;
  ReadSettingText("Define", "PROGRESS NAME", "", gProgressName, sizeof gProgressName);
  Value update("UPDATE", "NO");
  if (update.Is("YES") || update.Is("FULL")) gFitOnResize = 1;
  if (Value("SOUND", "OFF").Is("OFF")) gSoundOn = 0;
  if (Value("IGNORE G00", "NO").Is("YES")) gIgnoreRapidMoves = 1;
  Value difference("DIFFERENCE MODE", "TMP");
  if (difference.Is("ALWAYS")) gDifferenceMode = 1;
  if (difference.Is("TMP")) gDifferenceMode = 0;

  Value nc("threadnc", "NO");
  int n = ReadThreadCount(nc);
  if (n < 0) {
    ReportRefusedSetting("threadnc");
    n = 0;
  }
  gNcThreadCount = n;
  gNcWorkerCount = n > 0 ? n - 1 : 0;
  // The offset workers are threads too: the same bounds.
  const char *offsetKey = gProgramBits == 64 ? "MULTI THREAD" : "threadno";
  Value offset(offsetKey, gProgramBits == 64 ? "YES" : "NO");
  gOffsetThreadCount = ReadThreadCount(offset);
  if (gOffsetThreadCount < 0) {
    ReportRefusedSetting(offsetKey);
    gOffsetThreadCount = 0;
  }

  if (Value("VOLUME UNIT", "mm3").Is("m3")) gVolumeUnitM3 = 1;
  if (!gBatchOffsetKind) gOffsetAmount = (float)atof(Value("OFFSET VALUE", "5.0").text);
  Value stop("STOP KEY", "CTRL");
  gStopKeyCode = stop.Is("SPACE") ? 32 : stop.Is("PAUSE") ? 19 : 17;
  Value escape("ESCAPE KEY", "ESC");
  gEscapeKeyCode = escape.Is("BREAK") ? 3 : escape.Is("PAUSE") ? 19 : 27;
  if (Value("PERSPECTIVE", "ON").Is("OFF")) gPerspective = 0;
  if (Value("DISCOLORATION MODE", "OFF").Is("ON")) gDiscolorationMode = 1;
  gDiscolorationUpper = (float)atof(Value("DISCOLORATION UPPER LEVEL", "0.0").text);
  gDiscolorationLower = (float)atof(Value("DISCOLORATION LOWER LEVEL", "0.0").text);
}

void ReadDifferencePainting() {
  if (gBatchDiffPaint) return;  // the command line's values stand
  if (Value("DIFFERENCE AREA", "PLUS").Is("MINUS")) gDifferenceArea = -1;
  gDifferenceMargin = atof(Value("DIFFERENCE MARGIN", "0.01").text);
  if (Value("DIFFERENCE DIRECTION", "HEIGHT").Is("NORMAL")) gDifferenceDirection = 1;
  Value color("DIFFERENCE COLOR", "PENKI");
  if (color.Is("PEN") && !color.Is("PENKI")) {
    gDifferencePenColor = 1;
    int pen = atoi(color.text + 3);
    gDifferencePen = pen >= 1 && pen <= 7 ? pen : 1;
  }
  if (Value("DIFFERENCE KEEP SAME COLOR", "NO").Is("YES")) gDifferenceRecolor = 0;
  gDifferenceOffset = atof(Value("DIFFERENCE OFFSET", "0.0").text);
}

// "BOX-TOP" 0, "CURRENT" 1, "SPECIFY" 2; other words keep the mode.
void ReadControlPointMode(const char *key, int32_t *mode) {
  Value v(key, "BOX-TOP");
  if (v.Is("BOX-TOP")) *mode = 0;
  if (v.Is("CURRENT")) *mode = 1;
  if (v.Is("SPECIFY")) *mode = 2;
}

// A view angle: the turn is wrapped into [0, 360), the tilt kept in [0, 90].
float ReadViewAngle(const char *key, const char *fallback, int wrap) {
  double a = atof(Value(key, fallback).text);
  if (!std::isfinite(a)) {
    ReportRefusedSetting(key);
    return (float)atof(fallback);
  }
  if (wrap) {
    a = fmod(a, 360.0);
    if (a < 0) a += 360.0;
    if (a >= 360.0) a = 0;
  } else if (a < 0 || a > 90) {
    ReportRefusedSetting(key);
    a = a < 0 ? 0 : 90;
  }
  return (float)a;
}
}  // namespace

void ReadDefineFirstBlock() {
  ReadLightVector();
  if (Value("OPTIMIZE DRAWING", "YES").Is("YES")) gOptimizeDrawing = 1;
  double dots = Value("OPTIMIZE DOTS", "3").Field();
  gOptimizeDots = (float)(dots < 1 ? 1 : dots);
  if (Value("MESH MODE", "NO").Is("YES")) gMeshMode = 1;
  Value guidance("DISPLAY GUIDANCE", "DETAIL");
  gDisplayGuidance = guidance.Is("NO") ? 0 : guidance.Is("YES") ? 1 : 2;
  Value target("TARGET AREA", "NO");
  if (target.Is("NO")) {
    gTargetAreaOn = 0;
  } else {
    gTargetAreaOn = 1;
    int position = 0;
    ReadDoubleField(&position, target.text, &gTargetArea[0]);
    for (int i = 1; i < 6; i++) ReadNextDoubleField(&position, target.text, &gTargetArea[i]);
  }
  gColorMode = Value("COLOR MODE", "TOOL-PEN").Is("TOOL-PEN") ? 0 : 1;
  if (Value("TOOL-TOP COLOR MODE", "SPECIFIED").Is("PEN")) gToolTopColorMode = 0;
  ReadColorSettings();
  gWorkMargin[0] = (float)Value("WORK MARGIN(X)", "0.0").Field();
  gWorkMargin[1] = (float)Value("WORK MARGIN(Y)", "0.0").Field();
  gWorkMargin[2] = (float)Value("WORK MARGIN(Z)", "0.0").Field();
  if (!gControlPointGiven) ReadTriple(Value("CONTROL POINT", "(0.0,0.0,0.0)").text, gControlPoint);
  ReadControlPointMode("NEW CONTROL POINTD", &gLoadControlPointMode);
  ReadControlPointMode("NEW CONTROL POINT", &gNewControlPointMode);
  ReadTriple(Value("SPECIFIED POINTD", "(0.0,0.0,100.0)").text, gLoadSpecifiedPoint);
  ReadTriple(Value("SPECIFIED POINT", "(0.0,0.0,100.0)").text, gSpecifiedPoint);
  Value base("TOOL BASE POINT", "BOTTOM");
  gToolBasePoint = base.Is("BALL-CENTER")  ? 1
                   : base.Is("F-CENTER")   ? 2
                   : base.Is("R-HEIGHT")   ? 3
                   : base.Is("LENGTH-TOP") ? 4
                   : base.Is("ARBOR-TOP")  ? 5
                                           : 0;
  gMinWorkPitch = atof(Value("MINIMUM PITCH(WORK)", "0.001").text);
  ReadPitches();
  gWeldingHeight = (float)atof(Value("WELDING(HEIGHT)", "0.5").text);
  gWeldingWidth = (float)atof(Value("WELDING(WIDTH)", "5.0").text);
  gWeldingPen = atoi(Value("WELDING(PEN)", "0").text);
  gGrinderDepth = (float)atof(Value("GRINDER(DEPTH)", "1.0").text);
  gGrinderWidth = (float)atof(Value("GRINDER(WIDTH)", "3.0").text);
  gGrinderPen = atoi(Value("GRINDER(PEN)", "0").text);
  gPaperDepth = (float)atof(Value("PAPER(DEPTH)", "0.1").text);
  gPaperWidth = (float)atof(Value("PAPER(WIDTH)", "1.0").text);
  gPaperPen = atoi(Value("PAPER(PEN)", "0").text);
  gBrushWidth = (float)atof(Value("BRUSH(WIDTH)", "1.0").text);
  gHeraWidth = (float)atof(Value("HERA(WIDTH)", "1.0").text);
  ReadChecks();
  Value rapid("RAPID FEEDRATE", "999999999.0");
  gRapidFeedThreshold = rapid.Is("NO") ? 999999999.0 : atof(rapid.text);
  if (!(gRapidFeedThreshold > 0) || !std::isfinite(gRapidFeedThreshold)) {
    // Every feed would count as a rapid: each cut a rapid-cut interference.
    ReportRefusedSetting("RAPID FEEDRATE");
    gRapidFeedThreshold = 999999999.0;
  }
  ReadClearance("TOOL CLEARANCE", &gToolClearanceMode, &gToolClearanceValue);
  ReadClearance("ARBOR CLEARANCE", &gArborClearanceMode, &gArborClearanceValue);
  ReadDisplayAndRunKeys();
  ReadDifferencePainting();
  gImeNew = Value("IME VERSION", "NEW").Is("OLD") ? 0 : 1;
}

void ReadDefineSecondBlock() {
  gViewAngleA = gInitialViewAngleA = ReadViewAngle("ANGLE-A", "315.0", 1);
  gViewAngleB = gInitialViewAngleB = ReadViewAngle("ANGLE-B", "45.0", 0);
  gExpandRate = (float)atof(Value("EXPAND RATE", "5.0").text);
  if (!(gExpandRate > 0) || !std::isfinite(gExpandRate)) {
    // A zoom by 0 (or by no number) would lose the view.
    ReportRefusedSetting("EXPAND RATE");
    gExpandRate = 5.0f;
  }
  int magazine = atoi(Value("MAX MAGAZINE", "200").text);
  if (magazine < 1 || magazine > MAX_MAGAZINE_LIMIT) {
    ReportRefusedSetting("MAX MAGAZINE");
    magazine = 200;
  }
  gMaxMagazine = magazine;
  AllocateToolTables();
  gThinCount = atoi(Value("THIN COUNT", "5").text);
  gThinXEdge = Value("THIN X-EDGE", "ADD").Is("ADD") ? 1 : 0;
  gThinYEdge = Value("THIN Y-EDGE", "ADD").Is("ADD") ? 1 : 0;
}

void ResetDefineSettingsState() {
  gOptimizeDrawing = 0;
  gOptimizeDots = 3.0f;
  gMeshMode = 0;
  gDisplayGuidance = 2;
  gTargetAreaOn = 0;
  for (double &v : gTargetArea) v = 0;
  gColorMode = 0;
  gToolTopColorMode = 1;
  ResetColorState();
  for (float &v : gWorkMargin) v = 0;
  gLoadControlPointMode = gNewControlPointMode = 0;
  for (double *p : {gLoadSpecifiedPoint, gSpecifiedPoint}) {
    p[0] = p[1] = 0;
    p[2] = 100;
  }
  gToolBasePoint = 0;
  gMinWorkPitch = 0.001;
  gWorkPitchSetting = 1.0;
  gWorkPitchAuto = 0;
  gAutoPitchCells = 20000;
  gMovePitchAuto = 0;
  gMovePitchFactor = 1.0;
  gMovePitch = 1.0;
  gWeldingHeight = 0.5f;
  gWeldingWidth = 5.0f;
  gWeldingPen = 0;
  gGrinderDepth = 1.0f;
  gGrinderWidth = 3.0f;
  gGrinderPen = 0;
  gPaperDepth = 0.1f;
  gPaperWidth = 1.0f;
  gPaperPen = 0;
  gBrushWidth = gHeraWidth = 1.0f;
  gRapidCutCheck = 1;
  gArborCheck = 3;
  gLengthType = 1;
  gHeightCheck = gChipWidthCheck = gSpindleCheck = 0;
  gSpindleCheckLimits = 0;
  gSpindleLowerLimit = gSpindleUpperLimit = 0;
  gAnyCheckStops = 0;
  gRapidFeedThreshold = 999999999.0;
  gToolClearanceMode = gArborClearanceMode = 0;
  gToolClearanceValue = gArborClearanceValue = 0;
  gPathWhileCutting = gPathWithResult = 0;
  gToolDisplay = 1;
  gConstructionPointDisplay = 0;
  gBoundaryBox = gBasicAxis = gProgressBar = 1;
  gProgressName[0] = 0;
  gFitOnResize = 0;
  gSoundOn = 1;
  gIgnoreRapidMoves = 0;
  gDifferenceMode = 0;
  gNcThreadCount = gNcWorkerCount = gOffsetThreadCount = 0;
  gVolumeUnitM3 = 0;
  gOffsetAmount = 5.0f;
  gStopKeyCode = 17;
  gEscapeKeyCode = 27;
  gDiscolorationMode = 0;
  gDiscolorationUpper = gDiscolorationLower = 0;
  gDifferenceArea = 1;
  gDifferenceMargin = 0.01;
  gDifferenceDirection = 0;
  gDifferencePenColor = 0;
  gDifferencePen = 1;
  gDifferenceRecolor = 1;
  gDifferenceOffset = 0;
  gImeNew = 1;
  gExpandRate = 5.0f;
  gThinCount = 5;
  gThinXEdge = gThinYEdge = 1;
}

// Static initial values: the same as after ResetDefineSettingsState.
[[maybe_unused]] static const int gDefineSettingsInitialised = (ResetDefineSettingsState(), 1);
