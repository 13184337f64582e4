// Texts, boxes and styles of the information panel. Every text is built
// into a buffer of known capacity and cut there: tool names, paths and block
// texts of any length never run past it.
#include "view/info_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/command_line.h"
#include "app/editor_link.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "defs/machine.h"  // gSyncMachineAccepted
#include "mainwnd/run_driver.h"  // run state
#include "nc/interpreter.h"
#include "nc/nc_source.h"
#include "view/input_state.h"
#include "view/paths.h"
#include "view/picking.h"
#include "work/work_grid.h"

ScreenRect gPanelRect = {0, 0, 140, 0};
ScreenRect gPanelRectNcName = {140, 0, 220, 15};
ScreenRect gPanelRectNcText = {220, 0, 220, 15};
ScreenRect gPanelRectTitle = {5, 5, 135, 20};
ScreenRect gPanelRectControlPoint = {5, 22, 135, 37};
ScreenRect gPanelRectsPlus[3] = {{5, 37, 20, 52}, {5, 52, 20, 67}, {5, 67, 20, 82}};
ScreenRect gPanelRectsMinus[3] = {{20, 37, 35, 52}, {20, 52, 35, 67}, {20, 67, 35, 82}};
ScreenRect gPanelRectsAxisLabel[3] = {{35, 37, 65, 52}, {35, 52, 65, 67}, {35, 67, 65, 82}};
ScreenRect gPanelRectsPosition[3] = {{65, 37, 135, 52}, {65, 52, 135, 67}, {65, 67, 135, 82}};
ScreenRect gPanelRectDCode = {5, 82, 70, 97}, gPanelRectHCode = {70, 82, 135, 97};
ScreenRect gPanelRectWorkpiece = {5, 97, 70, 112};
ScreenRect gPanelRectGet = {71, 97, 103, 112}, gPanelRectPut = {103, 97, 135, 112};
ScreenRect gPanelRectM01 = {5, 117, 48, 132}, gPanelRectSingle = {48, 117, 91, 132};
ScreenRect gPanelRectDefine = {91, 117, 135, 132};
ScreenRect gPanelRectNone = {5, 132, 55, 147}, gPanelRectGo = {55, 132, 95, 147};
ScreenRect gPanelRectEsc = {95, 132, 135, 147};
ScreenRect gPanelRectsMeasure[12], gPanelRectsMeasureValues[12];
ScreenRect gPanelRectsWork[7], gPanelRectsWorkValues[7];

int32_t gNcPanelState = NC_PANEL_NO_FILE;
char gPanelBlockText[256];
int32_t gPositionDisplayMode = 1;
int32_t gMeasureRelative = 0;

namespace {

enum : int32_t { PANEL_WIDTH = 140, NC_BOUNDARY = 220 };
enum MEASURE_ROW { MEASURE_COUNT = 1, MEASURE_X = 2, MEASURE_DELTA_X = 5, MEASURE_DELTA_Z = 7, MEASURE_DIS = 8 };
enum : int32_t { MEASURE_R_X = 9, MEASURE_R_Y = 10, MEASURE_R_3PT = 11 };

const char *Text(const char *english, const char *japanese) { return gEnglishUi ? english : japanese; }

void SetNcBoundary(int32_t x) {
  gPanelRectNcName.right = x;
  gPanelRectNcText.left = x;
}

void UnitBox(const ScreenRect &box, double value) {
  char text[64];
  FormatUnitValue(value, text, sizeof text);
  DrawPanelBox(box, text, PANEL_SUNKEN);
}

// "\t" + the axis label's letter + a suffix.
void AxisLabel(const ScreenRect &box, int axis, const char *suffix) {
  char text[16];
  snprintf(text, sizeof text, "%.3s%s", gAxisLabels[axis], suffix);
  DrawPanelBox(box, text, PANEL_SUNKEN);
}

void MoveText(char *out, size_t capacity, int withFeed) {
  const CurrentMove &m = gCurrentMove;
  const char *kind = m.motion == 0 ? "RAPID" : m.motion == 1 ? "LINE" : m.motion == 2 ? "ARC(CW)"
                                             : m.motion == 3 ? "ARC(CCW)" : "OTHER";
  if (!withFeed) {
    snprintf(out, capacity, "%-8s %9.3f,%9.3f,%9.3f", kind, m.end[0], m.end[1], m.end[2]);
  } else if (m.motion == 0) {
    snprintf(out, capacity, "RAPID:%9.3f,%9.3f,%9.3f", m.end[0], m.end[1], m.end[2]);
  } else {
    snprintf(out, capacity, "%s:%9.3f,%9.3f,%9.3f , FEED=%9.3f", kind, m.end[0], m.end[1], m.end[2], m.feed);
  }
}

void DrawRunningLine() {
  const PreReadBuffer &pre = gPreReadBuffer;
  int preRead = gPreReadBlocks > 0 && pre.count > 0;
  int pos = pre.pos < 0 ? 0 : pre.pos >= pre.count ? pre.count - 1 : pre.pos;
  int level = gSubLevel < 0 ? 0 : gSubLevel > SUB_LEVEL_MAX ? SUB_LEVEL_MAX : gSubLevel;
  char first[64];
  if (level == 0) {
    SetNcBoundary(NC_BOUNDARY);
    snprintf(first, sizeof first, "\t\t%ld:", (long)(preRead ? pre.lines[pos] : gEditorLine));
  } else {
    char name[SUB_NAME_SIZE + 1];
    snprintf(name, sizeof name, "%.*s", (int)SUB_NAME_SIZE, gLevelName[level]);
    int32_t x = MeasurePanelText(name) + 150;
    SetNcBoundary(x < NC_BOUNDARY ? NC_BOUNDARY : x);
    snprintf(first, sizeof first, "\t\t%s", name);
  }
  DrawPanelBox(gPanelRectNcName, first, PANEL_SUNKEN);
  char second[320];
  if (gReadPluginIndex >= 0) {
    MoveText(second, sizeof second, 1);
  } else {
    const char *block = preRead ? pre.texts[pos] : gPanelBlockText;
    int n = (int)strnlen(block, BLOCK_TEXT_SIZE);
    // A buffered block keeps its line end, which the panel would draw as a box.
    while (n > 0 && (block[n - 1] == '\n' || block[n - 1] == '\r')) n--;
    if (level == 0)
      snprintf(second, sizeof second, "%.*s", n, block);
    else
      snprintf(second, sizeof second, "%8ld:%.*s", (long)gEditorLine, n, block);
  }
  DrawPanelBox(gPanelRectNcText, second, PANEL_SUNKEN);
  gJumpLine = 0;
}

void DrawCutByLine() {
  DrawPanelBox(gPanelRectNcName, "", PANEL_SUNKEN);
  DrawPanelBox(gPanelRectNcText, "", PANEL_SUNKEN);
  char number[32];
  long line = gJumpLine;
  snprintf(number, sizeof number, "%ld: ", line >= 1 ? line : -line);
  DrawPanelText(gPanelRectNcName, number, line >= 1 ? 0x0000FFu : 0x00FFFFu, 1);
  char second[320];
  if (gReadPluginIndex >= 0)
    MoveText(second, sizeof second, 0);
  else
    snprintf(second, sizeof second, "%.*s", (int)strnlen(gPanelBlockText, sizeof gPanelBlockText), gPanelBlockText);
  DrawPanelText(gPanelRectNcText, second, 0, 0);
}

}  // namespace

int32_t ScaleToIntUnits(double mm) {
  double v = mm * gUnitsPerMm;
  return (int32_t)(v > 0 ? v + 0.5 : v - 0.5);
}

namespace {

// printf's "%<width>.<decimals>f" of v for 2 to 4 decimals and |v| < 1e9, in
// the default rounding mode: the exact binary value rounded half to even.
// 0 for what it does not cover. The position boxes are written at every
// cutting step, and printf works through multi-precision arithmetic.
int FormatFixed(double v, int width, int decimals, char *out, size_t capacity) {
  static const uint64_t kFives[5] = {1, 5, 25, 125, 625}, kTens[5] = {1, 10, 100, 1000, 10000};
  if (!(v == v) || decimals < 2 || decimals > 4 || !(std::fabs(v) < 1e9)) return 0;
  const int negative = std::signbit(v);
  int exponent;
  const double fraction = std::frexp(std::fabs(v), &exponent);
  // |v| = m 2^(exponent - 53) with m < 2^53, so |v| 10^d = m 5^d 2^shift
  // with m 5^d < 2^63.
  const uint64_t scaled = (uint64_t)std::ldexp(fraction, 53) * kFives[decimals];
  const int shift = exponent - 53 + decimals;
  uint64_t n;
  if (fraction == 0) {
    n = 0;
  } else if (shift >= 0) {
    n = scaled << shift;  // |v| < 1e9: no bits lost
  } else if (shift <= -64) {
    n = 0;  // below 1/2
  } else {
    const uint64_t below = scaled & ((uint64_t(1) << -shift) - 1), half = uint64_t(1) << (-shift - 1);
    n = scaled >> -shift;
    if (below > half || (below == half && (n & 1))) n++;
  }
  char digits[32];
  const uint64_t whole = n / kTens[decimals];
  uint64_t part = n % kTens[decimals];
  char *p = digits + sizeof digits;
  for (int i = 0; i < decimals; i++, part /= 10) *--p = (char)('0' + part % 10);
  *--p = '.';
  uint64_t w = whole;
  do {
    *--p = (char)('0' + w % 10);
    w /= 10;
  } while (w);
  if (negative) *--p = '-';
  int length = (int)(digits + sizeof digits - p);
  char text[48];
  int pad = width > length ? width - length : 0;
  memset(text, ' ', pad);
  memcpy(text + pad, p, length);
  length += pad;
  if (capacity == 0) return 1;
  size_t copied = std::min<size_t>(length, capacity - 1);
  memcpy(out, text, copied);
  out[copied] = 0;
  return 1;
}

}  // namespace

void FormatUnitValue(double value, char *out, size_t capacity) {
  struct UnitFormat {
    const char *format;
    int width, decimals;
  };
  const UnitFormat f = gUnitsPerMm == 1000  ? UnitFormat{"\t\t%9.3f", 9, 3}
                       : gUnitsPerMm == 100 ? UnitFormat{"\t\t%8.2f", 8, 2}
                                            : UnitFormat{"\t\t%10.4f", 10, 4};
  if (capacity >= 3) {
    out[0] = out[1] = '\t';
    if (FormatFixed(value, f.width, f.decimals, out + 2, capacity - 2)) return;
  }
  snprintf(out, capacity, f.format, value);
}

void DrawInfoPanel() {
  if (gBatchMode) return;
  SelectPanelFont(1);
  ScreenRect client;
  GetPanelClientRect(&client);
  gPanelRect.bottom = client.bottom;
  gTriadOrigin = ScreenPoint{PANEL_WIDTH + 40, client.bottom - 40};
  gPanelRectNcText.right = client.right;
  DrawPanelBox(gPanelRect, "", PANEL_RAISED);
  DrawPanelTitle(gPanelRectTitle, gControllerName, gControllerNameLength, gNameTextColor, gNameBackColor);

  DrawPanelBox(gPanelRectControlPoint, Text("\tControl Point", "\t制御点座標値"), PANEL_RAISED);
  for (int i = 0; i < 3; i++) {
    DrawPanelBox(gPanelRectsPlus[i], "\t+", PANEL_RAISED);
    DrawPanelBox(gPanelRectsMinus[i], "\t-", PANEL_RAISED);
  }
  DrawPositionAxisLabels();
  DrawPositionPanel(1);

  DrawPanelBox(gPanelRectDCode, Text("\tD-Code", "\t径補正値"), PANEL_RAISED);
  DrawPanelBox(gPanelRectHCode, Text("\tH-Code", "\t長補正値"), PANEL_RAISED);
  DrawPanelBox(gPanelRectWorkpiece, Text("\tWorkpiece", "\tﾜｰｸ座標"), PANEL_RAISED);
  if (gSyncMachineAccepted) {
    if (gSyncPlugin.get) DrawPanelBox(gPanelRectGet, "\tGET", PANEL_RAISED);
    if (gSyncPlugin.put) DrawPanelBox(gPanelRectPut, "\tPUT", PANEL_RAISED);
  }
  DrawRunModeButtons();
  DrawMeasureAxisLabels();

  DrawPanelBox(gPanelRectsMeasure[0], Text("\tMeasured Data", "\t計測位置のデータ"), PANEL_NO_BORDER);
  static const struct {
    int row;
    const char *english, *japanese;
  } kLabels[] = {
      {MEASURE_COUNT, "\tCount", "\t点数"},     {MEASURE_DELTA_X, "\tDelta-X", "\tX増分"},
      {6, "\tDelta-Y", "\tY増分"},              {MEASURE_DELTA_Z, "\tDelta-Z", "\tZ増分"},
      {MEASURE_DIS, "\tDis", "\t距離"},         {MEASURE_R_X, "\tR(X)", "\tR値(X)"},
      {MEASURE_R_Y, "\tR(Y)", "\tR値(Y)"},      {MEASURE_R_3PT, "\tR(3PT)", "\tR値(3PT)"},
  };
  for (const auto &l : kLabels) DrawPanelBox(gPanelRectsMeasure[l.row], Text(l.english, l.japanese), PANEL_SUNKEN);
  DrawMeasureAxisLabels();
  DrawPointPanel();
  DrawMeasurePanel();

  DrawPanelBox(gPanelRectsWork[0], Text("\tWork\t", "\t被切削材\t"), PANEL_RAISED);
  DrawWorkPitchPanel();
  static const char *const kWorkEnglish[6] = {"\tMax-X", "\tMax-Y", "\tMax-Z", "\tMin-X", "\tMin-Y", "\tMin-Z"};
  static const char *const kWorkJapanese[6] = {"\t最大Ｘ値", "\t最大Ｙ値", "\t最大Ｚ値",
                                               "\t最小Ｘ値", "\t最小Ｙ値", "\t最小Ｚ値"};
  for (int k = 0; k < 6; k++) DrawPanelBox(gPanelRectsWork[k + 1], Text(kWorkEnglish[k], kWorkJapanese[k]), PANEL_SUNKEN);
  DrawExtentsPanel();
  DrawNcInfoPanel();
  SelectPanelFont(0);
}

void DrawWorkPitchPanel() {
  if (gBatchMode) return;
  char pitch[64];
  snprintf(pitch, sizeof pitch, Text("\tPitch:%5.3f\t", "\t精度:%5.3f\t"), gWorkPitch);
  DrawPanelBox(gPanelRectsWorkValues[0], pitch, PANEL_RAISED);
}

void DrawPositionAxisLabels() {
  if (gBatchMode) return;
  for (int i = 0; i < 3; i++) AxisLabel(gPanelRectsAxisLabel[i], i, gPositionDisplayMode == 0 ? "m" : "");
}

void DrawPositionPanel(int force) {
  if (gBatchMode) return;
  for (int i = 0; i < 3; i++) {
    if (force != 1 && gCurrentMove.machineStart[i] == gCurrentMove.machineEnd[i]) continue;
    double v = gPositionDisplayMode == 1 ? gControlPoint[i] : gControlPoint[i] + gActiveWorkOffset[i];
    UnitBox(gPanelRectsPosition[i], v);
  }
}

void DrawRunModeButtons() {
  if (gBatchMode) return;
  auto option = [](const ScreenRect &box, const char *text, int value) {
    DrawPanelBox(box, text, gStopOption == value ? PANEL_SUNKEN : PANEL_RAISED);
  };
  option(gPanelRectM01, "\tM01", 2);
  option(gPanelRectSingle, Text("\tSingle", "\tｼﾝｸﾞﾙ"), 3);
  option(gPanelRectDefine, Text("\tDefine", "\t指定"), 4);
  option(gPanelRectNone, Text("\tNone", "\tﾉﾝｽﾄｯﾌﾟ"), 0);
  if (!gBlockHeld) {
    DrawPanelBox(gPanelRectGo, "\t ", PANEL_RTL);
    DrawPanelBox(gPanelRectEsc, "\t ", PANEL_RTL);
  } else if (!gWaitFilePending) {
    DrawPanelBox(gPanelRectGo, gRunPaused ? "\tGO" : "\t", PANEL_RAISED);
    DrawPanelBox(gPanelRectEsc, gRunPaused ? "\tESC" : "\t", PANEL_RAISED);
  }
}

void DrawMeasureAxisLabels() {
  if (gBatchMode) return;
  const char *suffix = gMeasureRelative && gActiveWorkOffsetIndex != 0 ? "w" : "m";
  for (int i = 0; i < 3; i++) AxisLabel(gPanelRectsMeasure[MEASURE_X + i], i, suffix);
}

void DrawPointPanel() {
  if (gBatchMode) return;
  char count[32];
  snprintf(count, sizeof count, "\t\t%5ld", (long)gPointCount);
  DrawPanelBox(gPanelRectsMeasureValues[MEASURE_COUNT], count, PANEL_SUNKEN);
  for (int i = 0; i < 3; i++) {
    const ScreenRect &box = gPanelRectsMeasureValues[MEASURE_X + i];
    if (gPointCount == 0 && gMouseMode != MOUSE_MODE_INSPECT)
      DrawPanelBox(box, "\t-", PANEL_SUNKEN);
    else
      UnitBox(box, gMeasureRelative ? gLastPoint[i] : gLastPoint[i] + gActiveWorkOffset[i]);
  }
}

void DrawMeasurePanel() {
  if (gBatchMode) return;
  if (gPointCount == 0) {
    for (int k = MEASURE_DELTA_X; k <= MEASURE_R_3PT; k++) DrawPanelBox(gPanelRectsMeasureValues[k], "\t-", PANEL_SUNKEN);
    return;
  }
  const double values[4] = {gMeasureDeltaX, gMeasureDeltaY, gMeasureDeltaZ, gMeasureDistance};
  for (int k = 0; k < 4; k++) UnitBox(gPanelRectsMeasureValues[MEASURE_DELTA_X + k], values[k]);
  const double slopes[2] = {gSlopeRadiusX, gSlopeRadiusY};
  for (int k = 0; k < 2; k++) {
    const ScreenRect &box = gPanelRectsMeasureValues[MEASURE_R_X + k];
    if (std::fabs(slopes[k]) >= 10000)
      DrawPanelBox(box, "\t*PLANE*", PANEL_SUNKEN);
    else
      UnitBox(box, slopes[k]);
  }
  const ScreenRect &box = gPanelRectsMeasureValues[MEASURE_R_3PT];
  if (gRadius3Pt >= 10000)
    DrawPanelBox(box, "\t*LINE*", PANEL_SUNKEN);
  else if (gRadius3Pt == 0)
    DrawPanelBox(box, "\t-", PANEL_SUNKEN);
  else
    UnitBox(box, gRadius3Pt);
}

void DrawBasicDistancePanel(int kind, float dz, float distance) {
  if (gBatchMode) return;
  const ScreenRect &dzBox = gPanelRectsMeasureValues[MEASURE_DELTA_Z], &disBox = gPanelRectsMeasureValues[MEASURE_DIS];
  if (kind == 0) {
    char text[64];
    snprintf(text, sizeof text, "\t\t%10.5f", std::fabs(dz) < 5e-6 ? 0.0 : (double)dz);
    DrawPanelBox(dzBox, text, PANEL_SUNKEN);
    snprintf(text, sizeof text, "\t\t%10.5f", std::fabs(distance) < 5e-6 ? 0.0 : (double)distance);
    DrawPanelBox(disBox, text, PANEL_SUNKEN);
  } else if (kind == 1 || kind == 2) {
    const char *text = kind == 1 ? "\t-" : "\tnone";
    DrawPanelBox(dzBox, text, PANEL_SUNKEN);
    DrawPanelBox(disBox, text, PANEL_SUNKEN);
  }
}

void DrawExtentsPanel() {
  if (gBatchMode) return;
  const double values[6] = {gWorkMaxX, gWorkMaxY, gWorkTopZ, gWorkOriginX, gWorkOriginY, gWorkBaseZ};
  for (int k = 0; k < 6; k++) {
    if (gWorkState > WORK_STATE_EMPTY)
      UnitBox(gPanelRectsWorkValues[k + 1], values[k]);
    else
      DrawPanelBox(gPanelRectsWorkValues[k + 1], "\tundefined", PANEL_SUNKEN);
  }
}

void DrawNcInfoPanel() {
  if (gBatchMode) return;
  switch (gNcPanelState) {
    case NC_PANEL_NO_FILE:
      DrawPanelBox(gPanelRectNcName, Text("\tNcdata\t", "\tNCﾃﾞｰﾀ\t"), PANEL_SUNKEN);
      DrawPanelBox(gPanelRectNcText, Text("- Not Selected -", "- 未選択 -"), PANEL_SUNKEN);
      break;
    case NC_PANEL_FILE:
      SetNcBoundary(NC_BOUNDARY);
      DrawPanelBox(gPanelRectNcName, Text("\tNcdata\t", "\tNCﾃﾞｰﾀ\t"), PANEL_SUNKEN);
      DrawPanelBox(gPanelRectNcText, gNcFilePath, PANEL_SUNKEN);
      gEditorLine = 1;
      gJumpLine = 0;
      break;
    case NC_PANEL_RUNNING:
      DrawRunningLine();
      break;
    case NC_PANEL_NOT_CUT:
      DrawPanelBox(gPanelRectNcName, "", PANEL_SUNKEN);
      DrawPanelBox(gPanelRectNcText, Text("Not Cut", "そこは選択中のNCデータで切削されていません"), PANEL_SUNKEN);
      break;
    case NC_PANEL_NO_LINE:
      DrawPanelBox(gPanelRectNcName, "", PANEL_SUNKEN);
      DrawPanelBox(gPanelRectNcText, "-", PANEL_SUNKEN);
      gJumpLine = 0;
      break;
    case NC_PANEL_BLANK:
      DrawPanelBox(gPanelRectNcName, "", PANEL_SUNKEN);
      DrawPanelBox(gPanelRectNcText, "", PANEL_SUNKEN);
      break;
    case NC_PANEL_CUT_BY:
      DrawCutByLine();
      break;
    default:
      break;
  }
}

void ResetInfoPanelState() {
  gPanelRect = ScreenRect{0, 0, PANEL_WIDTH, 0};
  gPanelRectNcName = ScreenRect{140, 0, NC_BOUNDARY, 15};
  gPanelRectNcText = ScreenRect{NC_BOUNDARY, 0, NC_BOUNDARY, 15};
  gNcPanelState = NC_PANEL_NO_FILE;
  gPanelBlockText[0] = 0;
  gPositionDisplayMode = 1;
  gMeasureRelative = 0;
}

// The measured and work rows follow a 15-pixel pitch.
static struct PanelRowsInit {
  PanelRowsInit() {
    gPanelRectsMeasure[0] = ScreenRect{5, 150, 135, 165};
    gPanelRectsMeasureValues[0] = ScreenRect{65, 150, 135, 165};
    for (int k = 1; k < 12; k++) {
      gPanelRectsMeasure[k] = ScreenRect{5, 150 + 15 * k, 65, 165 + 15 * k};
      gPanelRectsMeasureValues[k] = ScreenRect{65, 150 + 15 * k, 135, 165 + 15 * k};
    }
    for (int k = 0; k < 7; k++) {
      gPanelRectsWork[k] = ScreenRect{5, 333 + 15 * k, 65, 348 + 15 * k};
      gPanelRectsWorkValues[k] = ScreenRect{65, 333 + 15 * k, 135, 348 + 15 * k};
    }
  }
} gPanelRowsInit;
