// The address words of a block other than G, T and M: axis words, cycle K,
// arc letters, the OSP CALL, R, P, Q, L, D, H, F, O, S, N, comments and the
// ";" comment of HEIDENHAIN and SIEMENS. What a word means depends on the
// block's G words, which are all read before these. Every table index that a
// word carries is checked against its table; an index that does not fit
// raises NC error 7 (the word is not accepted) and the table is not touched.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "defs/current_tool.h"
#include "nc/comment_tools.h"
#include "nc/drill_cycles.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"
#include "nc/nc_words.h"

// The level a call of this block opened runs `repeat` times in all (an L
// word may stand before or after the P word or a file name).
void SetSubCallRepeat(int32_t repeat) {
  if (gSubCallLevel >= 1) gLevelRepeat[gSubCallLevel] = repeat > 1 ? repeat - 1 : 0;
}

namespace {

int IsFanuc() { return gControllerDialect == DIALECT_FANUC; }

int32_t *MirrorFlag(int32_t axis) {
  NcModalState &m = gNcModalState;
  return axis == 0 ? &m.mirrorX : axis == 1 ? &m.mirrorY : &m.mirrorZ;
}

int IsG10WorkKind() { return gG10Kind == 2 || gG10Kind == 20; }

// Where the P word of a G10 block stands, for the alarm of an entry that
// does not fit.
int32_t gG10NumberLetter = 0;

// Work offset entry of G10 L2 (P) or L20 (P + 6); -1 when outside the table.
int32_t G10WorkEntry() {
  int32_t p = gG10Number;
  if (p < 0 || p >= WORK_OFFSET_COUNT) return -1;
  if (gG10Kind == 20) p += 6;
  return p < WORK_OFFSET_COUNT ? p : -1;
}

// The current position as the mirror places it, length offset included.
void MirroredToolPosition(double tool[3]) {
  const NcModalState &m = gNcModalState;
  for (int32_t a = 0; a < 3; a++) {
    tool[a] = gCurrentMove.end[a];
    if (a == gAxisIndexZ && m.lengthDir != 0) tool[a] += m.lengthOffset;
    if (gMirrorActive && *MirrorFlag(a)) tool[a] = 2.0 * m.mirrorCentre[a] - tool[a];
  }
}

// A mirror change moves no axis: the position is re-expressed so that the
// new mirror places it where the tool stands, and a G91 move goes on from
// there. Under a rotation the mirror mixes the plane's axes, so the
// programmed position stays as read and the block's position transform
// keeps the tool where it is instead.
void KeepToolUnderMirror(const double tool[3]) {
  if (gRotationState == 2) return;
  const NcModalState &m = gNcModalState;
  CurrentMove &mv = gCurrentMove;
  for (int32_t a = 0; a < 3; a++) {
    double q = tool[a];
    if (gMirrorActive && *MirrorFlag(a)) q = 2.0 * m.mirrorCentre[a] - q;
    if (a == gAxisIndexZ && m.lengthDir != 0) q -= m.lengthOffset;
    const double moved = q - mv.end[a];
    if (moved == 0.0) continue;
    mv.start[a] = mv.end[a] = q;  // the block is no move, not even an arc
    // Programmed words are scaled after they are added up.
    double unit = 1.0;
    if (m.scalingOn) {
      double one = 1.0, zero = 0.0;
      ScaleCoordinate(a, &one);
      ScaleCoordinate(a, &zero);
      unit = one - zero;
    }
    gLastProgrammed[a] += unit != 0.0 ? moved / unit : moved;
  }
}

void ReadAxisWord(int32_t letter, int32_t axis, int32_t *pos, const char *block) {
  NcModalState &m = gNcModalState;
  CurrentMove &mv = gCurrentMove;
  double v;
  *pos = letter + 1;
  ReadCoordinateWord(pos, block, &v);
  if (gLengthOffsetPending == 1 && !gG49Block) gLengthOffsetPending = 2;
  gAxisWordInBlock = 1;
  if (gDialectOsp && gOspG71Pending && axis == gPlaneNormalAxis) {
    if (m.scalingOn) ScaleCoordinate(axis, &v);
    gOspReturnLevel = v;
    gOspG71Pending = 0;
    return;
  }
  if (IsCycleActive() && axis == gPlaneNormalAxis) {
    gCycleBottom = v;
    return;
  }
  const int inc = m.incremental;
  if (gCode == 52 && IsFanuc()) {
    double &shift = gLocalOffsets[gActiveWorkOffsetIndex][axis];
    shift = inc ? shift + v : v;
    return;
  }
  if (gCode == G_CODE_G92_PRESET) {
    gG92PresetAxes |= 1 << axis;
    return;
  }
  if (gCode == 53) {
    // A machine position: neither the work offset nor the length offset.
    mv.end[axis] = v - gActiveWorkOffset[axis];
    if (axis == gAxisIndexZ && m.lengthDir != 0) mv.end[axis] -= m.lengthOffset;
    gLastProgrammed[axis] = mv.end[axis];
    gTargetGiven = 1;
    return;
  }
  if (gCode == 51) {
    m.scaleCentre[axis] = v;
    return;
  }
  if (gCode == G_CODE_MIRROR_CANCEL || gCode == G_CODE_MIRROR) {
    double tool[3];
    MirroredToolPosition(tool);
    m.mirrorCentre[axis] = v;
    if (gCode == G_CODE_MIRROR) {
      *MirrorFlag(axis) = 1;
      gMirrorActive = 1;
    } else {
      *MirrorFlag(axis) = 0;
      if (!(*MirrorFlag((axis + 1) % 3) && *MirrorFlag((axis + 2) % 3))) gMirrorActive = 0;
    }
    KeepToolUnderMirror(tool);
    return;
  }
  if (gRotationState == 1) {
    gRotationCentre[gRotationLevels][axis] = v;
    gRotationCentreGiven[axis] = 1;
    return;
  }
  if (gCode == 28 || gCode == 30) {
    // In the program's frame, as the move generator places it: the machine
    // position already holds the length offset and the rotation.
    gRefIntermediate[axis] = inc ? mv.end[axis] + v : v;
    gRefIntermediateGiven[axis] = 1;
    return;
  }
  if (gCode == 29) {
    gRefReturnTarget[axis] = inc ? gRefIntermediate[axis] + v : v;
    gRefReturnTargetGiven[axis] = 1;
    return;
  }
  if (gCode == 10 && gG10Mode && IsG10WorkKind()) {
    int32_t entry = G10WorkEntry();
    if (entry < 0) {
      RaiseIndexError(block, gG10NumberLetter);
      return;
    }
    double &value = gWorkOffsets[entry][axis];
    value = inc ? value + v : v;
    // Only an entry in force (the selected one, or EXOFS under it) moves the
    // frame; the tool stays where it is.
    const int32_t index = gActiveWorkOffsetIndex;
    if (entry == index || entry == 0) {
      double next[3];
      for (int a = 0; a < 3; a++) next[a] = gActiveWorkOffset[a];
      next[axis] = gG92Shift[axis] + gWorkOffsets[0][axis] + gWorkOffsets[index][axis] + gLocalOffsets[index][axis];
      MoveActiveWorkOffset(next);
    }
    return;
  }
  SetAxisTarget(axis, v);
}

// HAAS writes the smallest peck of G83 as K.5: read as a count it is K0,
// which only positions and leaves the hole uncut.
int IsFractionReadAsZero(int32_t from, const char *block) {
  double v;
  ReadPlainRealWord(&from, block, &v);
  return v != 0 && fabs(v) < 1;
}

void ReadCycleK(int32_t letter, int32_t *pos, const char *block) {
  NcModalState &m = gNcModalState;
  *pos = letter + 1;
  if (gDialectOsp) {
    double v;
    ReadCoordinateWord(pos, block, &v);
    if (m.cycleCode == 83) gCycleDepthG83 = v;
    if (m.cycleCode == 73) gCycleDepthG73 = v;
    return;
  }
  const int32_t from = *pos;
  int32_t k;
  ReadIntWord(pos, block, &k);
  if (gControllerDialect != DIALECT_HEIDENHAIN && !gCycleK0Ignore && IsFractionReadAsZero(from, block)) {
    RaiseIndexError(block, letter);
    return;
  }
  if (gControllerDialect == DIALECT_HEIDENHAIN || (k == 0 && gCycleK0Ignore)) k = 1;
  m.cycleRepeat = k;
}

void ReadArcWord(int32_t letter, int32_t axis, int32_t *pos, const char *block) {
  NcModalState &m = gNcModalState;
  *pos = letter + 1;
  double v;
  if (gCode == 51) {
    if (IsFanuc()) {
      ReadRealWordDivided(pos, block, gScaleUnitDivisor, &v);
    } else if (gDialectOsp) {
      ReadPlainRealWord(pos, block, &v);
    } else {
      return;
    }
    m.scaleAxisFactors[axis] = v;
    return;
  }
  ReadCoordinateWord(pos, block, &v);
  if (IsAxisReversed(axis)) v = -v;
  gArcOffset[axis] = v;
  if (IsFanuc() && gRotationState == 1) {
    if (v != 0) gRotationAxis[gRotationLevels] = axis + 1;
    return;
  }
  if (m.scalingOn && gScaleEffect[axis]) gArcOffset[axis] *= gScaleUniform ? m.scaleFactor : m.scaleAxisFactors[axis];
  gIjkGiven = 1;
  gArcCentreMode = 1;
}

// OSP "CALL O..": a program in memory, or the rest of the block as a file.
void ReadOspCall(int32_t letter, int32_t *pos, const char *block, int32_t *stop) {
  int32_t p = letter + 4;
  while (block[p] == ' ' || block[p] == '\t') p++;
  *pos = letter + 4;
  if (block[p] != 'O') return;
  if (gSubLevel >= SUB_LEVEL_MAX) {
    RaiseSubProgramNestingError();
    *stop = 1;
    return;
  }
  if (gSubProgramsInFile) {
    // The table knows programs by number only: a lettered name would be
    // taken for O0 and run some other program.
    int32_t digit = p + 1;
    while (block[digit] == ' ' || block[digit] == '\t') digit++;
    if (!isdigit((unsigned char)block[digit])) {
      int32_t end = p + 1;
      while (isalnum((unsigned char)block[end])) end++;
      char name[SUB_NAME_SIZE];
      snprintf(name, sizeof name, "%.*s", (int)(end - p), block + p);
      RaiseSubProgramError(name);
      *pos = end;
      *stop = 1;
      return;
    }
    int32_t n;
    *pos = p + 1;
    ReadIntWord(pos, block, &n);
    int32_t index = FindSubProgram(n);
    if (index < 0 || !EnterInMemorySubProgram(index)) {
      RaiseMemoryProgramError(n);
      *stop = 1;
      return;
    }
    gSubCallLevel = gSubLevel;
    return;
  }
  int32_t end = p;
  while (block[end] && block[end] != '\n') end++;
  if (!EnterSubProgramFile(block + p, end - p)) {
    char name[SUB_NAME_SIZE];
    snprintf(name, sizeof name, "%.*s", (int)(end - p), block + p);
    RaiseSubProgramError(name);
  }
  *stop = 1;
}

// G10 offset data: R into the D/H tables by memory type and L.
void WriteOffsetData(const char *block, double v) {
  int32_t p = gG10Number;
  if (p < 0 || p >= OFFSET_TABLE_SIZE) {
    RaiseIndexError(block, gG10NumberLetter);
    return;
  }
  const int add = gNcModalState.incremental;
  auto put = [&](float *table) { table[p] = (float)(add ? table[p] + v : v); };
  const int32_t l = gG10Kind;
  switch (gOffsetMemoryType) {
    case 1:
      put(gHOffsetGeom);
      put(gDOffsetGeom);
      break;
    case 2:
      if (l == 10) {
        put(gHOffsetGeom);
        put(gDOffsetGeom);
      } else {
        put(gHOffsetWear);
        put(gDOffsetWear);
      }
      break;
    default:
      if (l == 10)
        put(gHOffsetGeom);
      else if (l == 11 || l == 1)
        put(gHOffsetWear);
      else if (l == 12)
        put(gDOffsetGeom);
      else
        put(gDOffsetWear);
      break;
  }
}

// Under scaling an R arc is the arc its scaled end points belong to, so its
// radius takes the factor that the plane's two axes share; where they differ
// the scaled arc is no circle and R stays as written.
double ArcRadiusScale() {
  const NcModalState &m = gNcModalState;
  if (!m.scalingOn || gCode == 51 || gCode == 92) return 1.0;
  const int32_t a = gPlaneAxis1, b = gPlaneAxis2;
  if (a < 0 || a > 2 || b < 0 || b > 2 || !gScaleEffect[a] || !gScaleEffect[b]) return 1.0;
  const double fa = AxisScaleFactor(a), fb = AxisScaleFactor(b);
  return fa == fb ? std::fabs(fa) : 1.0;
}

void ReadRWord(int32_t letter, int32_t *pos, const char *block, int32_t *stop) {
  *pos = letter + 1;
  double v;
  if (IsFanuc() && gRotationState == 1) {
    ReadRealWordDivided(pos, block, gAngleUnitDivisor, &gRotationAngles[gRotationLevels]);
    return;
  }
  if (gG10Mode && !IsG10WorkKind()) {
    ReadCoordinateWord(pos, block, &v);
    WriteOffsetData(block, v);
    return;
  }
  if (gDialectOsp && strncmp(block + letter, "RTS", 3) == 0 && gSubLevel >= 1) {
    CloseSubProgramLevel();
    *stop = 1;
    return;
  }
  // Sinumerik's CR= would read as R0 and turn the arc into a half circle.
  if (gDialectSiemens && letter > 0 && block[letter - 1] == 'C' && block[letter + 1] == '=' && !IsCycleActive() &&
      (gProgrammedMotion == MOTION_CW || gProgrammedMotion == MOTION_CCW) && !gNcErrorCode) {
    RaiseCharacterError(block, letter - 1);
    gNcErrorCode = NC_ERROR_RADIUS_WORD;
  }
  ReadCoordinateWord(pos, block, &v);
  if (!IsCycleActive()) {
    gArcRadius = v * ArcRadiusScale();
    gArcCentreMode = 2;
  } else {
    gCycleRLevel = v;
  }
}

// An M98 or M198 later in the block (outside comments), for an L written
// before the call.
int IsSubProgramCallAhead(int32_t pos, const char *block) {
  for (int32_t i = pos; block[i] && block[i] != '\n';) {
    if (block[i] == '(') {
      SkipComment(&i, block);
      continue;
    }
    if (block[i] == 'M' && isdigit((unsigned char)block[i + 1])) {
      const int32_t code = atoi(block + i + 1);
      if (code == 98 || code == 198) return 1;
    }
    i++;
  }
  return 0;
}

void CallFileProgram(int32_t n) {
  if (gSubLevel >= SUB_LEVEL_MAX) {
    RaiseSubProgramNestingError();
    return;
  }
  char name[SUB_NAME_SIZE];
  snprintf(name, sizeof name, "O%d", n);
  int32_t entered = EnterSubProgramFile(name, (int32_t)strlen(name));
  if (!entered && n < 1000) {
    snprintf(name, sizeof name, "O%04d", n);
    entered = EnterSubProgramFile(name, (int32_t)strlen(name));
  }
  if (!entered) {
    RaiseSubProgramNumberError(n);
    return;
  }
  gSubCallLevel = gSubLevel;
  SetSubCallRepeat(gSubCallRepeat);
}

// M98 P n: the in-memory program n. A FANUC P of more than four digits that
// names no program is the repeat count followed by a four-digit number
// (P30012: O0012 three times).
int32_t CallMemoryProgram(int32_t n) {
  int32_t repeat = gSubCallRepeat;
  int32_t index = FindSubProgram(n);
  if (index < 0 && n > 9999) {
    index = FindSubProgram(n % 10000);
    if (!repeat) repeat = n / 10000;
  }
  if (index < 0 || !EnterInMemorySubProgram(index)) return 0;
  gSubCallLevel = gSubLevel;
  SetSubCallRepeat(repeat);
  return 1;
}

void ReadPWord(int32_t letter, int32_t *pos, const char *block, int32_t *stop) {
  NcModalState &m = gNcModalState;
  *pos = letter + 1;
  double v;
  if (gCode == 51) {
    if (IsFanuc())
      ReadRealWordDivided(pos, block, gScaleUnitDivisor, &v);
    else
      ReadPlainRealWord(pos, block, &v);
    m.scaleFactor = v;
    gScaleUniform = 1;
    return;
  }
  if (gG10Mode) {
    gG10NumberLetter = letter;
    ReadIntWord(pos, block, &gG10Number);
    return;
  }
  const int subCall = gBlockMCode == 98 || gBlockMCode == 198;
  const int heid = gControllerDialect == DIALECT_HEIDENHAIN;
  // A HEIDENHAIN cycle takes its P words in the block that defines it, which
  // comes before the M99 that makes it active.
  const int inCycle = IsCycleActive() || (heid && m.heidCycle != CYCLE_NONE);
  if (inCycle && !subCall) {
    if (heid)
      ReadCycleParameterWord(pos, block);
    else
      ReadRealWordMilli(pos, block, &m.dwell);
    return;
  }
  if (gDwellBlock) {
    ReadRealWordMilli(pos, block, &m.dwell);
    return;
  }
  int32_t n;
  if (gCode == 30) {
    ReadIntWord(pos, block, &n);
    if (n < 1 || n > 4)
      RaiseIndexError(block, letter);
    else
      gReferencePointIndex = n - 1;
    return;
  }
  if (gBlockMCode == 98) {
    ReadIntWord(pos, block, &n);
    if (gSubProgramsInFile && gSubLevel >= SUB_LEVEL_MAX) {
      RaiseSubProgramNestingError();
      *stop = 1;
    } else if (gSubProgramsInFile && !CallMemoryProgram(n)) {
      RaiseMemoryProgramError(n);
      *stop = 1;
    }
    return;
  }
  if (gBlockMCode == 198) {
    ReadIntWord(pos, block, &n);
    CallFileProgram(n);
    return;
  }
  // Behind an M code other than a call (Haas M97 P1000) P is that code's too.
  ReadPlainRealWord(pos, block, gBlockOwnGCode || gBlockMCode >= 0 ? &v : &m.dwell);
}

void ReadLWord(int32_t *pos, const char *block) {
  NcModalState &m = gNcModalState;
  const int32_t letter = *pos - 1;
  int32_t l;
  ReadIntWord(pos, block, &l);
  if (gG10Mode) {
    gG10Kind = l;
    return;
  }
  // L of a sub-program call: how often it runs, not a cycle count.
  if (IsFanuc() && (gBlockMCode == 98 || gBlockMCode == 198 || IsSubProgramCallAhead(*pos, block))) {
    gSubCallRepeat = l;
    SetSubCallRepeat(l);
    return;
  }
  if (IsFanuc() && (gCurrentMove.motion == MOTION_CW || gCurrentMove.motion == MOTION_CCW)) return;
  // Sinumerik's L100 calls a program that is never looked for: skipping it
  // silently would leave its cut out.
  if (gDialectSiemens && !IsCycleActive() && isdigit((unsigned char)block[letter + 1])) {
    char name[SUB_NAME_SIZE];
    snprintf(name, sizeof name, "L%d", l);
    RaiseSubProgramError(name);
    return;
  }
  if (IsCycleActive() && gControllerDialect != DIALECT_HEIDENHAIN && !gCycleL0Ignore &&
      IsFractionReadAsZero(letter + 1, block)) {
    RaiseIndexError(block, letter);
    return;
  }
  if (IsCycleActive() && (gControllerDialect == DIALECT_HEIDENHAIN || (l == 0 && gCycleL0Ignore))) l = 1;
  m.cycleRepeat = l;
}

void ReadDWord(int32_t letter, int32_t *pos, const char *block) {
  NcModalState &m = gNcModalState;
  int32_t d;
  ReadIntWord(pos, block, &d);
  if (d < 0 || d >= OFFSET_TABLE_SIZE) {
    RaiseIndexError(block, letter);
    return;
  }
  m.dNumber = d;
  if (gDCodeAuto && d > 0) gDOffsetGeom[d] = (float)(gCurTool.diameter / 2.0);
  gCutterCompOffset = ((double)gDOffsetGeom[d] + gDOffsetWear[d]) * m.compDir;
}

void ReadHWord(int32_t letter, int32_t *pos, const char *block) {
  NcModalState &m = gNcModalState;
  int32_t h;
  ReadIntWord(pos, block, &h);
  if (gOspOffsetSelect) {
    if (h < 0 || h >= WORK_OFFSET_COUNT) {
      RaiseIndexError(block, letter);
    } else {
      // G16 selects the system for its block alone.
      if (gOspOffsetSelect == 16 && gOspOffsetIndex < 0) gOspOffsetIndex = gActiveWorkOffsetIndex;
      SelectOspWorkOffset(h);
    }
    return;
  }
  if (h < 0 || h >= OFFSET_TABLE_SIZE) {
    RaiseIndexError(block, letter);
    return;
  }
  m.hNumber = h;
  if (h == 0) {
    CancelLengthOffset();
    return;
  }
  if (gHCodeAuto) {
    gHOffsetGeom[h] = (float)gArborTopHeight;
    gBlockAutoLengthH = h;
  }
  m.lengthOffset = ((double)gHOffsetGeom[h] + gHOffsetWear[h]) * m.lengthDir;
}

// A feed below 0 is no feed: an NC error that points at the word's sign.
int32_t IsNegativeFeed(int32_t letter, int32_t end, double v, const char *block) {
  if (!(v < 0)) return 0;
  int32_t sign = letter;
  while (sign < end && block[sign] != '-') sign++;
  RaiseCharacterError(block, sign < end ? sign : letter);
  return 1;
}

void ReadFWord(int32_t letter, int32_t *pos, const char *block) {
  NcModalState &m = gNcModalState;
  double v;
  if (gRigidTapMode && (m.cycleCode == 74 || m.cycleCode == 84)) {
    ReadPlainRealWord(pos, block, &v);
    if (!IsNegativeFeed(letter, *pos, v, block)) gRigidTapFeed = v;
    return;
  }
  const int32_t from = *pos;
  ReadPlainRealWord(pos, block, &v);
  if (IsNegativeFeed(letter, *pos, v, block)) return;
  int32_t digits = *pos - from;
  while (digits > 0 && strchr(" \t\r", block[from + digits - 1])) digits--;
  const int fromMemory = gFeedrateMode == 1 || (gFeedrateMode == 2 && digits == 1) ||
                         (gFeedrateMode == 3 && digits <= 2);
  if (fromMemory) {
    if (!(v >= 0 && v < FCODE_FEED_COUNT)) {
      RaiseIndexError(block, letter);
      return;
    }
    v = gFCodeFeeds[(int32_t)v];
  }
  m.feed = v;
  gCurrentMove.feed = v;
}

}  // namespace

void SetAxisTarget(int32_t axis, double v) {
  const NcModalState &m = gNcModalState;
  if (IsAxisReversed(axis)) v = -v;
  double target = m.incremental && gCode != 92 ? gLastProgrammed[axis] + v : v;
  gLastProgrammed[axis] = target;
  if (m.scalingOn && gCode != 92) ScaleCoordinate(axis, &target);
  gCurrentMove.end[axis] = target;
  gTargetGiven = 1;
}

int32_t AxisOfLetter(char c) {
  return c == gAxisLetterX ? 0 : c == gAxisLetterY ? 1 : c == gAxisLetterZ ? 2 : -1;
}

int32_t ArcAxisOfLetter(char c) {
  return c == gArcLetterX ? 0 : c == gArcLetterY ? 1 : c == gArcLetterZ ? 2 : -1;
}

int32_t IsAxisReversed(int32_t axis) {
  const char letter = axis == 0 ? gAxisLetterX : axis == 1 ? gAxisLetterY : gAxisLetterZ;
  return letter == 'X' ? gAxisCodeNegX : letter == 'Y' ? gAxisCodeNegY : letter == 'Z' ? gAxisCodeNegZ : 0;
}

int32_t IsCycleActive() { return gNcModalState.cycleCode != CYCLE_NONE; }

namespace {

// The end of a Sinumerik or OSP value after "=": an expression such as
// "IC(5)", "_Z_HOME" or "$MA_POS_LIMIT_PLUS[AX3]-.04" runs to a blank.
int32_t ValueEnd(const char *block, int32_t from) {
  int32_t i = from, depth = 0;
  for (; block[i] && block[i] != '\n'; i++) {
    const char c = block[i];
    if (c == '(' || c == '[') depth++;
    if ((c == ')' || c == ']') && depth > 0) depth--;
    if ((c == ' ' || c == '\t') && depth == 0) break;
  }
  return i;
}

int IsSiemensWord(const char *block, int32_t at, const char *word) {
  const size_t n = strlen(word);
  return strncmp(block + at, word, n) == 0 && !isalnum((unsigned char)block[at + n]) && block[at + n] != '_';
}

// Sinumerik and OSP write values as assignments ("X=IC(5)", "X=VC1") and
// Sinumerik calls its cycles by name: read letter by letter they would give
// positions of 0, so they stop the run. What changes no position is passed
// over: SUPA, CYCLE832 (path tolerance), CYCLE800() (no swivel), and a home
// move in machine positions ("SUPA G0 Z=_Z_HOME", "G53 Z=$MA_…"), whose
// place only the machine knows: the axis stays where it is.
int ReadDialectWordForm(int32_t *position, const char *block) {
  const int32_t at = *position;
  const char c = block[at];
  if (gDialectSiemens && IsSiemensWord(block, at, "SUPA")) {
    *position = at + 4;
    return 1;
  }
  if (gDialectSiemens && strncmp(block + at, "CYCLE", 5) == 0 && isdigit((unsigned char)block[at + 5])) {
    int32_t end = at + 5;
    while (isdigit((unsigned char)block[end])) end++;
    const char *open = block[end] == '(' ? block + end : FindNextNonBlank(block + end, '(');
    const char *close = open ? strchr(open, ')') : nullptr;
    const int32_t number = atoi(block + at + 5);
    int empty = close != nullptr;
    for (const char *p = open ? open + 1 : close; empty && p < close; p++) empty = *p == ' ' || *p == '\t';
    if (end - at == 8 && (number == 832 || (number == 800 && empty))) {
      *position = close ? (int32_t)(close - block) + 1 : end;
      return 1;
    }
    RaiseWordFormError(block, at, end - at);
    *position = end;
    return 1;
  }
  if (!gDialectSiemens && !gDialectOsp) return 0;
  if (AxisOfLetter(c) < 0 && ArcAxisOfLetter(c) < 0) return 0;
  const char *equals = FindNextNonBlank(block + at, '=');
  if (!equals) return 0;
  const int32_t value = (int32_t)(equals - block) + 1;
  const int machine = gCode == 53 || (gDialectSiemens && strstr(block, "SUPA") != nullptr);
  if (!machine || ArcAxisOfLetter(c) >= 0) RaiseWordFormError(block, at, value - at);
  *position = ValueEnd(block, value);
  return 1;
}

}  // namespace

int32_t ReadAddressWord(int32_t *position, const char *block, int32_t *stop) {
  const int32_t letter = *position;
  const char c = block[letter];
  if (ReadDialectWordForm(position, block)) return 1;
  if (c < 'A' || c > 'Z') {
    if (c == '(') {
      if (gReadPluginIndex < 0) DefineToolFromComment();
      SkipComment(position, block);
      return 1;
    }
    if (c == ';' && SemicolonStartsComment()) {
      *stop = 1;
      return 1;
    }
    return 0;
  }
  int32_t axis = AxisOfLetter(c);
  if (axis >= 0) {
    ReadAxisWord(letter, axis, position, block);
    return 1;
  }
  if (c == 'K' && IsCycleActive()) {
    ReadCycleK(letter, position, block);
    return 1;
  }
  axis = ArcAxisOfLetter(c);
  if (axis >= 0) {
    ReadArcWord(letter, axis, position, block);
    return 1;
  }
  if (gDialectOsp && strncmp(block + letter, "CALL", 4) == 0) {
    ReadOspCall(letter, position, block, stop);
    return 1;
  }
  *position = letter + 1;
  switch (c) {
    case 'R':
      ReadRWord(letter, position, block, stop);
      return 1;
    case 'P':
      ReadPWord(letter, position, block, stop);
      if (*position <= letter) *position = letter + 1;
      return 1;
    case 'Q':
      // OSP: the Q of CALL O n Q k is how often the program runs.
      if (gDialectOsp && gSubCallLevel >= 1) {
        int32_t q;
        ReadIntWord(position, block, &q);
        SetSubCallRepeat(q);
        return 1;
      }
      // G05.1 Q1: the Q of a code read as its number alone is no peck.
      if (gBlockOwnGCode && !IsCycleActive()) {
        double own;
        ReadCoordinateWord(position, block, &own);
        return 1;
      }
      ReadCoordinateWord(position, block, &gCyclePeck);
      if (gControllerDialect == DIALECT_HEIDENHAIN && IsCycleActive()) gCyclePeck = fabs(gCyclePeck);
      return 1;
    case 'L':
      ReadLWord(position, block);
      return 1;
    case 'D':
      ReadDWord(letter, position, block);
      return 1;
    case 'H':
      ReadHWord(letter, position, block);
      return 1;
    case 'F':
      ReadFWord(letter, position, block);
      return 1;
    case 'O':
      ReadIntWord(position, block, &gProgramNumberWord);
      return 1;
    case 'S':
      if (gBlockMCode == 29) {
        ReadPlainRealWord(position, block, &gRigidTapSpeed);
        gRigidTapMode = 1;
      } else {
        ReadIntWord(position, block, &gSpindleWord);
        gSpindleSpeed = gSpindleWord;
      }
      return 1;
    case 'N':
      if (gDialectOsp && strncmp(block + letter + 1, "CYL", 3) == 0) {
        gCycleSuppressed = 1;
        *position = letter + 4;
      } else {
        ReadIntWord(position, block, &gSequenceNumber);
      }
      return 1;
    default:
      *position = letter;
      return 0;
  }
}
