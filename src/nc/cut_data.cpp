// The cut-data file; see cut_data.h. The binary form keeps the record of the
// step before, so that each record carries only what changed.
#include "nc/cut_data.h"

#include <cstring>

#include "defs/controller.h"
#include "defs/fixed_format.h"
#include "defs/settings.h"
#include "defs/tool_table.h"
#include "mainwnd/run_steps.h"  // gStepVolumeRate, gStepTorqueRate
#include "nc/interpreter.h"
#include "nc/nc_output.h"
#include "port/port.h"
#include "nc/nc_source.h"
#include "work/cut_step.h"  // gMoveCutSide

FILE *gCutDataFile = nullptr;
char gCutDataPath[260] = "";
int32_t gCutDataWritten = 0;

namespace {

CutDataRecord gPrevious;
int gHeaderDue = 1;

int IsBinary() { return gCutDataMode >= 3; }

uint8_t *PutLe(uint8_t *p, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) *p++ = (uint8_t)(v >> (8 * i));
  return p;
}
uint8_t *PutFloat(uint8_t *p, float f) {
  uint32_t bits;
  memcpy(&bits, &f, sizeof bits);
  return PutLe(p, bits, 4);
}

void WriteHeader() {
  uint8_t header[12];
  uint8_t *p = PutFloat(header, gPrevious.x);
  p = PutFloat(p, gPrevious.y);
  PutFloat(p, gPrevious.z);
  fwrite(header, 1, sizeof header, gCutDataFile);
  gHeaderDue = 0;
}

CutDataRecord CurrentRecord(int32_t outFeed) {
  CutDataRecord r;
  r.tool = (int16_t)gCurrentToolNo;
  r.block = gCurrentMove.lineNo;
  r.gcode = (uint8_t)gCurrentMove.motion;
  r.x = (float)gControlPoint[0];
  r.y = (float)gControlPoint[1];
  r.z = (float)gControlPoint[2];
  r.feed = TruncateToInt32(gCurrentMove.feed);
  r.cutKind = (int8_t)gMoveCutSide;
  r.cutAmount = (float)(gVValueTorque ? gStepTorqueRate : gStepVolumeRate);
  r.outFeed = outFeed;
  return r;
}

}  // namespace

int MakeCutDataName(char *out, size_t capacity, int32_t autoName, int32_t kind) {
  if (!autoName) {
    int n = snprintf(out, capacity, "%s", kind < 3 ? "CUTDATA.TXT" : "CUTDATA.BIN");
    return n > 0 && (size_t)n < capacity;
  }
  return MakeAutoOutputName(out, capacity, gNcFilePath, kind < 3 ? gCutDataSuffixText : gCutDataSuffixBinary);
}

void OpenCutDataFile() {
  AbandonCutDataFile();
  gCutDataWritten = 0;
  gCutDataPath[0] = 0;
  char name[260];
  if (!MakeCutDataName(name, sizeof name, gCutDataNameAuto, gCutDataMode) ||
      !MakeOutputPath(gCutDataPath, sizeof gCutDataPath, gCutDataDir, name))
    gCutDataPath[0] = 0;
  gCutDataFile = CreateRunOutput(gCutDataPath, IsBinary() ? "wb" : "w");
  if (!IsBinary()) {
    WriteEorLine(gCutDataFile);
    return;
  }
  gPrevious = CutDataRecord{};
  gPrevious.tool = (int16_t)gCurrentToolNo;
  gPrevious.block = 0;
  gPrevious.gcode = 92;
  gPrevious.x = (float)gControlPoint[0];
  gPrevious.y = (float)gControlPoint[1];
  gPrevious.z = (float)gControlPoint[2];
  gPrevious.cutKind = -1;
  gHeaderDue = 1;
}

void MarkCutDataHeaderDue() { gHeaderDue = 1; }

void WriteCutDataStart(const double position[3]) {
  if (!gCutDataFile) return;
  if (!IsBinary()) {
    fprintf(gCutDataFile, "G92X%fY%fZ%f\n", position[0] * (gMachineType == 2 ? 2 : 1), position[1], position[2]);
    return;
  }
  // Once the start position is written a reader holds the old one; a G92
  // after it must not change what later records are compared with.
  if (!gHeaderDue) return;
  gPrevious.x = (float)position[0];
  gPrevious.y = (float)position[1];
  gPrevious.z = (float)position[2];
}

size_t EncodeCutDataRecord(const CutDataRecord &prev, const CutDataRecord &cur, uint8_t *out) {
  uint8_t flags0 = 0, flags1 = 0;
  uint8_t fields[CUT_DATA_RECORD_MAX];
  uint8_t *p = fields;
  if (cur.tool != prev.tool) flags0 |= 0x01, p = PutLe(p, (uint16_t)cur.tool, 2);
  if (cur.block != prev.block) flags0 |= 0x02, p = PutLe(p, (uint32_t)cur.block, 4);
  if (cur.gcode != prev.gcode) flags0 |= 0x04, p = PutLe(p, cur.gcode, 1);
  if (cur.x != prev.x) flags0 |= 0x08, p = PutFloat(p, cur.x);
  if (cur.y != prev.y) flags0 |= 0x10, p = PutFloat(p, cur.y);
  if (cur.z != prev.z) flags0 |= 0x20, p = PutFloat(p, cur.z);
  if (cur.feed != prev.feed) flags0 |= 0x40, p = PutLe(p, (uint32_t)cur.feed, 4);
  if (cur.cutKind != prev.cutKind) flags0 |= 0x80, p = PutLe(p, (uint8_t)cur.cutKind, 1);
  if (cur.cutAmount != prev.cutAmount) flags1 |= 0x01, p = PutFloat(p, cur.cutAmount);
  if (cur.outFeed != prev.outFeed) flags1 |= 0x02, p = PutLe(p, (uint32_t)cur.outFeed, 4);
  size_t length = (size_t)(p - fields);
  out[0] = flags0;
  out[1] = flags1;
  memcpy(out + 2, fields, length);
  return 2 + length;
}

int FormatCutDataLine(char *buffer, size_t capacity, int32_t stepNo, int32_t outFeed) {
  // "N%d(%04d)G%02dX%fY%fZ%f" (NURBS: "...NURBSX%f...") and, by cut side,
  // "F%d(<side>%fF%d)\n" or "(N)\n", without printf: a line per step.
  const CurrentMove &m = gCurrentMove;
  char line[4 * 340 + 64];
  char *p = line;
  *p++ = 'N';
  p = AppendDecimal(p, m.lineNo, 1);
  *p++ = '(';
  p = AppendDecimal(p, stepNo, 4);
  *p++ = ')';
  if (m.motion == MOTION_NURBS) {
    memcpy(p, "NURBS", 5);
    p += 5;
  } else {
    *p++ = 'G';
    p = AppendDecimal(p, m.motion, 2);
  }
  static const char kAxes[3] = {'X', 'Y', 'Z'};
  for (int a = 0; a < 3; a++) {
    *p++ = kAxes[a];
    p = AppendFixedPoint(p, gControlPoint[a], 6);
  }
  static const char kSides[4] = {'A', 'V', 'U', 'D'};
  const int side = gMoveCutSide;
  if (side >= 0 && side <= 3) {
    *p++ = 'F';
    p = AppendDecimal(p, TruncateToInt32(m.feed), 1);
    *p++ = '(';
    *p++ = kSides[side];
    p = AppendFixedPoint(p, gStepVolumeRate, 6);
    *p++ = 'F';
    p = AppendDecimal(p, outFeed, 1);
    *p++ = ')';
  } else {
    memcpy(p, "(N)", 3);
    p += 3;
  }
  *p++ = '\n';
  const size_t length = (size_t)(p - line);
  if (length >= capacity) return -1;
  memcpy(buffer, line, length);
  buffer[length] = 0;
  return (int)length;
}

void WriteCutDataRecord(int32_t, int32_t stepNo, int32_t outFeed) {
  if (!gCutDataFile) return;
  if (!IsBinary()) {
    char line[1500];
    int n = FormatCutDataLine(line, sizeof line, stepNo, outFeed);
    if (n > 0) fwrite(line, 1, (size_t)n, gCutDataFile);
    return;
  }
  if (gHeaderDue) WriteHeader();
  CutDataRecord current = CurrentRecord(outFeed);
  uint8_t bytes[CUT_DATA_RECORD_MAX];
  size_t n = EncodeCutDataRecord(gPrevious, current, bytes);
  fwrite(bytes, 1, n, gCutDataFile);
  gPrevious = current;
}

void WriteCutDataToolChange(int32_t tool) {
  if (gCutDataFile && !IsBinary()) fprintf(gCutDataFile, "T%02d\n", (int)tool);
}

int CloseCutDataFile() {
  if (!gCutDataFile) return gCutDataMode > 0 ? gCutDataWritten : 1;
  if (!IsBinary()) WriteEorLine(gCutDataFile);
  FILE *f = gCutDataFile;
  gCutDataFile = nullptr;
  gCutDataWritten = FinishRunOutput(f, gCutDataPath);
  return gCutDataWritten;
}

void AbandonCutDataFile() {
  DiscardSaveStream(gCutDataFile);
  gCutDataFile = nullptr;
}

void ResetCutDataGlobals() {
  AbandonCutDataFile();
  gCutDataPath[0] = 0;
  gCutDataWritten = 0;
  gPrevious = CutDataRecord{};
  gHeaderDue = 1;
}
