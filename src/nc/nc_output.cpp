// The optimised NC output; see nc_output.h. A block is written only when the
// step that ends it arrives, so the writer holds one pending block and the
// codes, coordinates and feed last written (the modal state of the output).
#include "nc/nc_output.h"

#include <cmath>
#include <cstring>

#include "app/title_paths.h"  // GetFileNameOfPath, GetDirectoryOfPath
#include "defs/controller.h"
#include "defs/current_tool.h"
#include "defs/fixed_format.h"
#include "defs/machine.h"
#include "defs/settings.h"
#include "defs/text_fields.h"
#include "mainwnd/run_steps.h"  // gStepVolumeRate
#include "nc/alarms.h"
#include "nc/cut_data.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"
#include "nc/nc_words.h"
#include "port/port.h"
#include "work/cut_step.h"  // gMoveCutSide
#include "work/height_query.h"
#include "work/work_grid.h"

OptNcWriterState gOptNcWriter;
FILE *gOptNcFile = nullptr;
char gOptNcPath[260] = "";
int32_t gOptNcWritten = 0;
double gVApproach = 0.0;

namespace {

const double kNothingUnder = -9999999.0;

int IsArcMotion(int32_t motion) { return motion == MOTION_CW || motion == MOTION_CCW; }

// An arc that a rotation tilted out of its plane (G68 about an axis): no
// G02/G03 of the plane describes it.
int IsTiltedArc(const CurrentMove &m) {
  return IsArcMotion(m.motion) && gRotationState == 2 && std::fabs(m.arcNormal[gPlaneNormalAxis]) < 1.0 - 1e-9;
}

void Put(const char *text) {
  if (gOptNcFile) fputs(text, gOptNcFile);
}

// "F%ld": a feed block's word, written for most blocks.
void PutFeed(int32_t feed) {
  char word[16] = "F";
  *AppendDecimal(word + 1, feed, 1) = 0;
  Put(word);
}

int32_t TruncateFeed(double feed) { return TruncateToInt32(feed); }

int32_t HighestMachineFeed() {
  float highest = gMaxFeedrate[0];
  for (float f : gMaxFeedrate) highest = f > highest ? f : highest;
  return TruncateFeed(highest);
}

int32_t ProgrammedFeed() { return TruncateFeed(gCurrentMove.feed); }

// The written X is scaled by the machine type (a lathe writes diameters).
int64_t MachineX(int32_t x) { return (int64_t)x * (gMachineType == 2 ? 2 : 1); }

// The written positions are control points of one frame, that of the work
// offset the output last selected (the run's at its start, or the last G92's):
// a G52 or a G10 of the program that moves the offset without a new
// selection moves the control points, not the tool, so their words would
// cut elsewhere. A control point taken into that frame:
void ToWrittenFrame(const double point[3], double out[3]) {
  for (int a = 0; a < 3; a++) out[a] = point[a] + gActiveWorkOffset[a] - gOptNcWriter.frameOffset[a];
}

// Each axis asked for: the output value of pendingEnd, written when it
// differs from the last written one. 1 when anything was written.
int WriteChangedXyz(int x, int y, int z) {
  OptNcWriterState &w = gOptNcWriter;
  int32_t *last[3] = {&w.lastX, &w.lastY, &w.lastZ};
  const int asked[3] = {x, y, z};
  static const char *const kLetters[3] = {"X", "Y", "Z"};
  int wrote = 0;
  for (int a = 0; a < 3; a++) {
    if (!asked[a]) continue;
    int32_t v = ToNcUnits(w.pendingEnd[a]);
    if (v == *last[a]) continue;
    WriteNcWord(kLetters[a], a == 0 ? MachineX(v) : v);
    *last[a] = v;
    wrote = 1;
  }
  return wrote;
}

// The centre of the pending arc relative to the block's start, the words
// of its plane in their order, each only when not 0. HEIDENHAIN reads the
// words as the centre itself and keeps one left out from the last centre:
// both are written, as positions.
void WriteArcCentreWords() {
  OptNcWriterState &w = gOptNcWriter;
  const int absolute = gControllerDialect == DIALECT_HEIDENHAIN;
  int32_t d[3];
  for (int a = 0; a < 3; a++) d[a] = ToNcUnits(w.pendingCentre[a] - (absolute ? 0.0 : w.prevEnd[a]));
  int plane = w.pendingPlane < 0 ? -w.pendingPlane : w.pendingPlane;
  struct Word {
    const char *letter;
    int axis;
  };
  static const Word kXy[2] = {{"I", 0}, {"J", 1}}, kZx[2] = {{"K", 2}, {"I", 0}}, kYz[2] = {{"J", 1}, {"K", 2}};
  const Word *words = plane == 17 ? kXy : plane == 18 ? kZx : kYz;
  for (int i = 0; i < 2; i++)
    if (absolute || d[words[i].axis] != 0)
      WriteNcWord(words[i].letter, absolute && words[i].axis == 0 ? MachineX(d[0]) : d[words[i].axis]);
}

void WriteFeedBlock() {
  OptNcWriterState &w = gOptNcWriter;
  // A rapid written as a feed block becomes a G01.
  const int32_t motion = w.pendingMotion <= MOTION_LINE ? MOTION_LINE : w.pendingMotion;
  const int arc = IsArcMotion(motion);
  // The plane is tested for every arc: two arcs of the same code and feed in
  // different planes need their plane words.
  if (arc && std::abs(w.pendingPlane) != std::abs(w.lastPlane)) {
    char plane[16];
    snprintf(plane, sizeof plane, "G%d", std::abs(w.pendingPlane));
    Put(plane);
    w.lastPlane = w.pendingPlane;
  }
  if (w.pendingKind != w.lastKind || motion != w.lastMotion || w.pendingFeed != w.lastFeed) {
    w.lastStepKind = w.pendingStepKind;
    w.lastKind = w.pendingKind;
    if (motion != w.lastMotion) Put(motion == MOTION_LINE ? "G01" : motion == MOTION_CW ? "G02" : "G03");
    w.lastMotion = motion;
  }
  w.lastLine = w.pendingLine;
  w.lastSubLine = w.pendingSubLine;
  WriteChangedXyz(1, 1, 1);
  if (arc) WriteArcCentreWords();
  if (w.pendingFeed != w.lastFeed) {
    PutFeed(w.pendingFeed);
    w.lastFeed = w.pendingFeed;
  }
  Put("\n");
  memcpy(w.prevEnd, w.pendingEnd, sizeof w.prevEnd);
}

// From a written Z to the tool tip's, in the work's frame.
double TipOffsetZ() { return gOptNcWriter.frameOffset[2] - gCurToolShift; }

// The lift of an escape: the clearance over the highest work under its path,
// as a control-point Z in output units; 0 when no lift is needed.
int EscapeLift(int32_t *z) {
  OptNcWriterState &w = gOptNcWriter;
  const double toolZ = TipOffsetZ();
  if ((double)w.lastZ / gUnitsPerMm + toolZ > gWorkTopZ) return 0;
  if (w.prevEnd[0] == w.pendingEnd[0] && w.prevEnd[1] == w.pendingEnd[1]) {
    *z = ToNcUnits(w.prevEnd[2]);
    return 1;
  }
  // The query takes control points of the offset in force.
  double from[3], to[3];
  for (int a = 0; a < 3; a++) {
    from[a] = w.prevEnd[a] + w.frameOffset[a] - gActiveWorkOffset[a];
    to[a] = w.pendingEnd[a] + w.frameOffset[a] - gActiveWorkOffset[a];
  }
  double h = GetMaxSeatHeightAlongMove(from, to);
  // Nothing of the work lies under the path: nothing to clear.
  if (h <= kNothingUnder) return 0;
  *z = ToNcUnits(h + gEscapeHeight - toolZ);
  return 1;
}

// Up over the work under the escape's path, then across to its end.
void LiftAndCross() {
  OptNcWriterState &w = gOptNcWriter;
  int32_t lift;
  if (EscapeLift(&lift)) {
    WriteNcWord("Z", lift);
    Put("\n");
    w.lastZ = lift;
  }
  if (WriteChangedXyz(1, 1, 0)) Put("\n");
}

// Every block of a sub-program leaves gNcLineCounter at the call: the line
// inside it (with its level), 0 in the main program.
int64_t SubProgramLine() { return gSubLevel > 0 ? ((int64_t)gSubLevel << 32) | (uint32_t)gLevelLine[gSubLevel] : 0; }

void WriteEscapeBlock() {
  OptNcWriterState &w = gOptNcWriter;
  // A short gap within one NC line is not escaped: the next feed block runs
  // straight through it.
  if (w.pendingLine == gNcLineCounter && w.lastLine == w.pendingLine && w.pendingSubLine == SubProgramLine() &&
      w.lastSubLine == w.pendingSubLine && std::fabs(w.prevEnd[0] - w.pendingEnd[0]) <= w.escapeThreshold &&
      std::fabs(w.prevEnd[1] - w.pendingEnd[1]) <= w.escapeThreshold)
    return;
  if (w.lastMotion != MOTION_RAPID) Put("G00");
  w.lastStepKind = w.pendingStepKind;
  w.lastKind = w.pendingKind;
  w.lastLine = w.pendingLine;
  w.lastSubLine = w.pendingSubLine;
  LiftAndCross();
  if (!(gVApproach > 0.0)) {
    if (WriteChangedXyz(0, 0, 1)) Put("\n");
    w.lastMotion = w.lastStepKind = w.lastKind = 0;
  } else {
    int32_t approach = ToNcUnits(gVApproach + w.pendingEnd[2]);
    if (approach < w.lastZ) {
      WriteNcWord("Z", approach);
      Put("\n");
    }
    Put("G01");
    w.lastZ = ToNcUnits(w.pendingEnd[2]);
    WriteNcWord("Z", w.lastZ);
    int32_t feed = TruncateFeed(gCurMinOptFeed);
    if (feed != w.lastFeed) {
      PutFeed(feed);
      w.lastFeed = w.pendingFeed = feed;
    }
    Put("\n");
    w.lastMotion = w.lastStepKind = w.lastKind = 1;
  }
  memcpy(w.prevEnd, w.pendingEnd, sizeof w.prevEnd);
}

// The escape that ends the output before T, M and S lines and at the end:
// to the current control point, Z first. An end down in the work is reached
// as any escape's: Z first would run across at that depth, through the work
// between the last cut and it.
void WriteFinalEscape() {
  OptNcWriterState &w = gOptNcWriter;
  if (w.lastMotion != MOTION_RAPID) Put("G00");
  w.lastStepKind = w.pendingStepKind;
  w.lastMotion = w.pendingMotion;
  w.lastLine = w.pendingLine;
  w.lastSubLine = w.pendingSubLine;
  w.lastKind = w.pendingKind;
  ToWrittenFrame(gControlPoint, w.pendingEnd);
  const int across = ToNcUnits(w.pendingEnd[0]) != w.lastX || ToNcUnits(w.pendingEnd[1]) != w.lastY;
  const double tipZ = w.pendingEnd[2] + TipOffsetZ();
  if (across && !(tipZ > gWorkTopZ)) {
    LiftAndCross();
    if (WriteChangedXyz(0, 0, 1)) Put("\n");
  } else {
    if (WriteChangedXyz(0, 0, 1)) Put("\n");
    if (WriteChangedXyz(1, 1, 0)) Put("\n");
  }
  memcpy(w.prevEnd, w.pendingEnd, sizeof w.prevEnd);
}

void StartBlock(int32_t kind, int32_t stepKind, int32_t motion, int32_t feed) {
  OptNcWriterState &w = gOptNcWriter;
  w.pendingKind = kind;
  w.pendingStepKind = stepKind;
  w.pendingMotion = motion;
  w.pendingLine = gNcLineCounter;
  w.pendingSubLine = SubProgramLine();
  w.pendingPlane = gPlane;
  w.pendingFeed = feed;
  // The machine centre, in the frame of the control points it is set against.
  ToWrittenFrame(gCurrentMove.machineCentre, w.pendingCentre);
}

int IsOptimisedNcOpen() { return gOptNcMode > 0 && gOptNcFile; }

void TakeFrame() {
  OptNcWriterState &w = gOptNcWriter;
  memcpy(w.frameOffset, gActiveWorkOffset, sizeof w.frameOffset);
  w.frameIndex = gActiveWorkOffsetIndex;
}

// The work offsets as the run found them: the written program is read with
// the controller's table, not with what the program's G10 blocks wrote.
double sTableAtOpen[WORK_OFFSET_COUNT][3];

// The offset a written selection of entry index gives when the output is run:
// the table's entry under the written G92's shift. Dialects that write no
// selection stay in the frame they have.
void SelectedFrame(int32_t index, double out[3]) {
  const OptNcWriterState &w = gOptNcWriter;
  for (int a = 0; a < 3; a++) {
    if (gControllerDialect == DIALECT_FANUC)
      out[a] = gG92Shift[a] + sTableAtOpen[0][a] + sTableAtOpen[index][a];
    else if (gControllerDialect == DIALECT_OSP)
      out[a] = sTableAtOpen[index][a];
    else
      out[a] = w.frameOffset[a];
  }
}

// The coordinate system the program selected, as its controller names it.
void PutWorkOffsetSelection(int32_t index) {
  char code[24] = "";
  if (gControllerDialect == DIALECT_FANUC && index >= 1 && index <= 6)
    snprintf(code, sizeof code, "G%d\n", 53 + (int)index);
  else if (gControllerDialect == DIALECT_FANUC && index > 6)
    snprintf(code, sizeof code, "G54.1P%d\n", (int)index - 6);
  else if (gControllerDialect == DIALECT_OSP)
    snprintf(code, sizeof code, "G15H%d\n", (int)index);
  Put(code);
}

// A program that cuts in G54 and then in G55 selects the new system, and so
// does the output; what is held from before is taken into the new frame, so
// that the next escape starts where the tool stands.
void FollowWorkOffset() {
  OptNcWriterState &w = gOptNcWriter;
  if (!IsOptimisedNcOpen() || gActiveWorkOffsetIndex == w.frameIndex) return;
  // A feed block ends with its move: written in the frame it was cut in.
  if (w.pendingKind == OUTPUT_FEED) {
    WriteFeedBlock();
    w.pendingKind = -1;
  }
  PutWorkOffsetSelection(gActiveWorkOffsetIndex);
  double next[3];
  SelectedFrame(gActiveWorkOffsetIndex, next);
  int32_t *last[3] = {&w.lastX, &w.lastY, &w.lastZ};
  for (int a = 0; a < 3; a++) {
    const double d = w.frameOffset[a] - next[a];
    w.prevEnd[a] += d;
    w.pendingEnd[a] += d;
    *last[a] = ToNcUnits((double)*last[a] / gUnitsPerMm + d);
  }
  memcpy(w.frameOffset, next, sizeof w.frameOffset);
  w.frameIndex = gActiveWorkOffsetIndex;
}

}  // namespace

// ---- names and files -----------------------------------------------------

int32_t TruncateToInt32(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return (int32_t)v;
}

void WriteEorLine(FILE *f) {
  if (f && gEorChar != ' ' && gEorChar != 0) fprintf(f, "%c\n", gEorChar);
}

int MakeAutoOutputName(char *out, size_t capacity, const char *ncPath, const char *suffix) {
  char name[260];
  GetFileNameOfPath(ncPath, 1, name, sizeof name);
  // At most 64 bytes of the name, never half of a double-byte character.
  size_t length = WholeCharsLength(name, strlen(name), 64);
  name[length] = 0;
  char *dot = strchr(name, '.');
  size_t stem = dot ? (size_t)(dot - name) : length;
  int n = snprintf(out, capacity, "%.*s.%s", (int)stem, name, suffix);
  if (n < 0 || (size_t)n >= capacity) {
    if (capacity) out[0] = 0;
    return 0;
  }
  return 1;
}

int MakeOptimisedNcName(char *out, size_t capacity, int32_t autoName) {
  if (!autoName) {
    int n = snprintf(out, capacity, "%s", "OPTNC.NC");
    return n > 0 && (size_t)n < capacity;
  }
  return MakeAutoOutputName(out, capacity, gNcFilePath, gOptNcSuffix);
}

int MakeOutputPath(char *out, size_t capacity, const char *folder, const char *name) {
  char ncFolder[260];
  if (!folder[0]) {
    // The NC file's folder, as the run takes it (gNcDir is set after the outputs open).
    GetDirectoryOfPath(gNcFilePath, ncFolder, sizeof ncFolder);
    folder = ncFolder;
  }
  return JoinPath(folder, name, out, capacity);
}

FILE *CreateRunOutput(const char *path, const char *mode) {
  // Written whole beside the old file, which it replaces only at its close.
  FILE *f = path[0] ? OpenSaveStream(path, mode) : nullptr;
  if (!f) {
    ReportOutputFileProblem(path, "Cannot create the output file.", "出力ファイルを作成できません");
    return nullptr;
  }
  // Steps arrive by the million: write in large pieces.
  setvbuf(f, nullptr, _IOFBF, 1 << 16);
  return f;
}

int FinishRunOutput(FILE *f, const char *path) {
  int ok = !ferror(f);
  ok = CloseSaveStream(f) && ok;
  if (!ok)
    ReportOutputFileProblem(path, "The output file could not be written completely.",
                            "出力ファイルを最後まで書き込めませんでした");
  return ok;
}

// ---- the writer ----------------------------------------------------------

int FormatNcWord(char *out, size_t capacity, const char *address, int64_t value) {
  char text[64];
  char *p = text;
  size_t room = sizeof text - 24;
  for (const char *a = address; *a && (size_t)(p - text) < room; a++) *p++ = *a;
  uint64_t magnitude = value < 0 ? (uint64_t)0 - (uint64_t)value : (uint64_t)value;
  if (value < 0) *p++ = '-';
  uint64_t unit = gUnitsPerMm > 0 ? (uint64_t)gUnitsPerMm : 1;
  int decimals = 0;
  for (uint64_t u = 1; u < unit; u *= 10) decimals++;
  uint64_t check = 1;
  for (int i = 0; i < decimals; i++) check *= 10;
  const int withPoint = (gDecimalPointMode == 1 || gDecimalPointMode == 3) && check == unit;
  uint64_t whole = withPoint ? magnitude / unit : magnitude;
  char digits[24];
  int n = 0;
  do {
    digits[n++] = (char)('0' + whole % 10);
    whole /= 10;
  } while (whole);
  while (n) *p++ = digits[--n];
  if (withPoint) {
    *p++ = '.';
    uint64_t fraction = magnitude % unit;
    char places[8];
    for (int i = decimals - 1; i >= 0; i--, fraction /= 10) places[i] = (char)('0' + fraction % 10);
    int keep = decimals;
    while (keep > 1 && places[keep - 1] == '0') keep--;
    if (keep == 0) places[keep++] = '0';
    memcpy(p, places, keep);
    p += keep;
  }
  size_t length = (size_t)(p - text);
  if (capacity == 0) return 0;
  if (length >= capacity) length = capacity - 1;
  memcpy(out, text, length);
  out[length] = 0;
  return (int)length;
}

void WriteNcWord(const char *address, int64_t value) {
  char text[64];
  FormatNcWord(text, sizeof text, address, value);
  Put(text);
}

void ResetNcOutputState() {
  OptNcWriterState &w = gOptNcWriter;
  w.lastPlane = 17;
  w.lastFeed = w.lastStepKind = w.pendingStepKind = w.lastMotion = w.pendingMotion = w.lastKind = w.pendingKind = -1;
  w.lastX = w.lastY = w.lastZ = w.pendingFeed = 0;
  gStepVolumeRate = 0.0;
  MarkCutDataHeaderDue();
  w.escapeThreshold = gEscapeWidth != 0.0f ? gEscapeWidth : 3.0 * gWorkPitch;
}

void OpenNcOutputs() {
  CloseNcOutputFiles();
  gOptNcWritten = 0;
  gOptNcPath[0] = 0;
  if (gOptNcMode > 0) {
    char name[260];
    if (!MakeOptimisedNcName(name, sizeof name, gOptNcNameAuto) ||
        !MakeOutputPath(gOptNcPath, sizeof gOptNcPath, gOptNcDir, name))
      gOptNcPath[0] = 0;
    gOptNcFile = CreateRunOutput(gOptNcPath, "w");
    WriteEorLine(gOptNcFile);
  }
  if (gCutDataMode > 0) OpenCutDataFile();
  OptNcWriterState &w = gOptNcWriter;
  w = OptNcWriterState{};
  w.lastLine = -1;
  w.lastSubLine = -1;
  memcpy(w.prevEnd, gRunStartPoint, sizeof w.prevEnd);
  memcpy(w.pendingEnd, gRunStartPoint, sizeof w.pendingEnd);
  ResetNcOutputState();
  // The tool stands at the start point: a first move to 0 on an axis where
  // it does not stand must write its word, or the program starts elsewhere.
  w.lastX = ToNcUnits(gRunStartPoint[0]);
  w.lastY = ToNcUnits(gRunStartPoint[1]);
  w.lastZ = ToNcUnits(gRunStartPoint[2]);
  memcpy(sTableAtOpen, gWorkOffsets, sizeof sTableAtOpen);
  TakeFrame();
}

void CloseNcOutputFiles() {
  DiscardSaveStream(gOptNcFile);
  gOptNcFile = nullptr;
  AbandonCutDataFile();
}

int CloseNcOutputs() {
  FollowWorkOffset();
  FlushOptimisedBlock(1);
  int ok = 1;
  if (gOptNcMode > 0) {
    if (gOptNcFile) {
      WriteEorLine(gOptNcFile);
      FILE *f = gOptNcFile;
      gOptNcFile = nullptr;
      gOptNcWritten = FinishRunOutput(f, gOptNcPath);
    }
    ok = gOptNcWritten;
  }
  if (gCutDataMode > 0) ok = CloseCutDataFile() && ok;
  return ok;
}

int32_t LookUpOptimisedFeed() {
  const OptFeedRecord &table = gCurToolOptFeed;
  int slot = gMoveCutSide;
  if (slot < 0 || slot > 3 || table.enabled[slot] != 1) slot = 0;
  if (table.enabled[slot] != 1) return ProgrammedFeed();
  int count = table.pairCount[slot];
  if (count < 0) count = 0;
  if (count > OPT_FEED_MAX_PAIRS) count = OPT_FEED_MAX_PAIRS;
  // Falling limits: the first feed for the heaviest removal.
  for (int i = 0; i < count; i++)
    if (table.limits[slot][i] < gStepVolumeRate) return TruncateFeed(table.feeds[slot][i]);
  return TruncateFeed(table.feeds[slot][count]);
}

int32_t ChooseOutputFeed(int32_t kind, int32_t stepKind) {
  const int pendingEscape = gOptNcWriter.pendingKind == OUTPUT_ESCAPE;
  if (gCurrentMove.motion == MOTION_RAPID) {
    if (kind == OUTPUT_ESCAPE) return ProgrammedFeed();
    if (gOptCutMode == 0 || pendingEscape) return TruncateFeed(gCurMinOptFeed);
    // Before the program names a feed a rapid's own F is 0, which no
    // controller runs as a feed block.
    int32_t feed = LookUpOptimisedFeed();
    return feed > 0 ? feed : TruncateFeed(gCurMinOptFeed);
  }
  // Feed moves: air steps take the feed "OPT-AIRCUT" names, cutting steps
  // the one of "OPT-CUT", whatever kind of block they go to.
  if (stepKind == STEP_AIR) {
    if (gOptAirCutMode == 2)
      return gCurToolOptFeed.enabled[0] == 1 ? TruncateFeed(gCurMaxOptFeed) : HighestMachineFeed();
    if (gOptAirCutMode == 3) return HighestMachineFeed();
    return ProgrammedFeed();
  }
  if (gOptCutMode == 1) return pendingEscape ? TruncateFeed(gCurMinOptFeed) : LookUpOptimisedFeed();
  return ProgrammedFeed();
}

void FlushOptimisedBlock(int32_t final) {
  OptNcWriterState &w = gOptNcWriter;
  if (w.pendingKind < 0 || !IsOptimisedNcOpen()) return;
  if (w.pendingKind == OUTPUT_FEED)
    WriteFeedBlock();
  else if (final)
    WriteFinalEscape();
  else
    WriteEscapeBlock();
}

void EmitNcMove(int32_t stepKind, int32_t stepNo) {
  OptNcWriterState &w = gOptNcWriter;
  const int32_t kind = (stepKind == STEP_AIR && gOptAirCutMode == 1) || (stepKind == STEP_CUTTING && gOptCutMode == 2)
                           ? OUTPUT_ESCAPE
                           : OUTPUT_FEED;
  const int32_t feed = ChooseOutputFeed(kind, stepKind);
  if (gCutDataMode > 0) WriteCutDataRecord(stepKind, stepNo, feed);
  if (!IsOptimisedNcOpen()) return;
  FollowWorkOffset();
  // A tilted arc goes out as the lines its steps cut, one block each.
  const int tilted = IsTiltedArc(gCurrentMove);
  const int32_t motion = gCurrentMove.motion == MOTION_NURBS || tilted ? MOTION_LINE : gCurrentMove.motion;
  if (w.pendingKind < 0) {
    StartBlock(kind, stepKind, motion, feed);
  } else if (kind != w.pendingKind ||
             (kind == OUTPUT_FEED &&
              (stepNo == 1 || tilted || (IsArcMotion(motion) && gPlane != w.pendingPlane) || feed != w.pendingFeed))) {
    FlushOptimisedBlock(0);
    StartBlock(kind, stepKind, motion, feed);
  }
  ToWrittenFrame(gControlPoint, w.pendingEnd);
}

void FinishNcBlock() {
  FlushOptimisedBlock(1);
  OptNcWriterState &w = gOptNcWriter;
  w.lastFeed = w.lastStepKind = w.pendingStepKind = w.lastMotion = w.pendingMotion = w.lastKind = w.pendingKind = -1;
}

void WriteNcCodeLine(int32_t toolWord, const int32_t *mCodes, int32_t mCount, int32_t sWord) {
  if (!IsOptimisedNcOpen()) return;
  // Sub-program calls and returns stay out: the output holds the moves of
  // the sub-programs themselves, and a written M99 would repeat the program.
  int32_t kept[BLOCK_M_CODES_MAX];
  int32_t count = 0;
  for (int32_t i = 0; i < mCount && count < BLOCK_M_CODES_MAX; i++)
    if (mCodes[i] >= 0 && mCodes[i] != 98 && mCodes[i] != 99 && mCodes[i] != 198) kept[count++] = mCodes[i];
  FollowWorkOffset();
  if (!toolWord && !count && !sWord) return;
  FinishNcBlock();
  char text[32];
  if (toolWord) {
    snprintf(text, sizeof text, "T%02d", (int)toolWord);
    Put(text);
  }
  for (int32_t i = 0; i < count; i++) {
    snprintf(text, sizeof text, "M%02d", (int)kept[i]);
    Put(text);
  }
  if (sWord) {
    snprintf(text, sizeof text, "S%d", (int)sWord);
    Put(text);
  }
  Put("\n");
}

void WriteNcStartBlock() {
  OptNcWriterState &w = gOptNcWriter;
  // Moves still pending at a later G92 belong to the old frame: written
  // first, so that no cut of them is lost.
  FlushOptimisedBlock(0);
  w.lastStepKind = w.pendingStepKind = w.lastKind = w.pendingKind = -1;
  // The output speaks of the control point: the G92 position of the tip
  // plus the length offset in force.
  double start[3];
  memcpy(start, gCurrentMove.start, sizeof start);
  if (gNcModalState.lengthDir != 0) start[gAxisIndexZ] += gNcModalState.lengthOffset;
  if (IsOptimisedNcOpen()) {
    w.lastX = ToNcUnits(start[0]);
    w.lastY = ToNcUnits(start[1]);
    w.lastZ = ToNcUnits(start[2]);
    WriteNcWord("G92X", MachineX(w.lastX));
    WriteNcWord("Y", w.lastY);
    WriteNcWord("Z", w.lastZ);
    Put("\n");
  }
  if (gCutDataMode > 0) WriteCutDataStart(start);
  memcpy(w.prevEnd, start, sizeof w.prevEnd);
  memcpy(w.pendingEnd, start, sizeof w.pendingEnd);
  // The written G92 sets the frame up anew, as it did for the program.
  TakeFrame();
}

void ResetNcOutputGlobals() {
  CloseNcOutputFiles();
  gOptNcWriter = OptNcWriterState{};
  gOptNcWriter.lastLine = -1;
  gOptNcWriter.lastSubLine = -1;
  gOptNcPath[0] = 0;
  gOptNcWritten = 0;
  gVApproach = 0.0;
  ResetCutDataGlobals();
}
