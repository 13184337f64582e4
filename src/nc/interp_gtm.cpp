// The word loops of InterpretBlock with the G, T and M words. A block is
// read in two passes: first its G words, then every other word, so that what
// a word means does not depend on where the G words stand ("G53 G49 Z0." and
// "G49 G53 Z0." are the same block). Every other address word goes to
// ReadAddressWord; the block is finished by CompleteBlock. A read plug-in's
// record replaces the text altogether. Called by the move generator, the
// compensation look-ahead and the tests.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "app/command_line.h"
#include "app/editor_link.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "defs/current_tool.h"
#include "defs/machine.h"
#include "defs/tool_table.h"
#include "mainwnd/run_driver.h"
#include "nc/alarms.h"
#include "nc/block_filter.h"
#include "nc/comment_tools.h"
#include "nc/compensation.h"
#include "nc/data_check.h"
#include "nc/drill_cycles.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/nc_source.h"
#include "nc/nc_words.h"
#include "nc/nurbs.h"

NcModalState gNcModalState;
int32_t gPlane = 17;
int32_t gCode;
double gCutterCompOffset;
double gSpindleSpeed;
int32_t gReferencePointIndex;
int32_t gRotationState;
int32_t gScaleUniform;
int32_t gMirrorActive;
int32_t gProgrammedMotion;
double gLastProgrammed[3];
int32_t gProgramEndState;
int32_t gNcErrorCode;
CurrentMove gCurrentMove;

double gArcOffset[3];
int32_t gIjkGiven;
int32_t gArcCentreMode;
double gArcRadius;
double gHelicalRise;
int32_t gDwellBlock, gAxisWordInBlock, gG53Block, gLocalShiftBlock;
int32_t gG92PresetAxes;
int32_t gG49Block;
double gBlockStartLengthOffset;
int32_t gBlockAutoLengthH;
char gUnmatchedToolName[64];
int32_t gTargetGiven;
int32_t gSequenceNumber, gProgramNumberWord, gSpindleWord;
int32_t gG10Mode, gG10Kind, gG10Number;
double gCycleBottom, gCycleRLevel, gCyclePeck;
int32_t gCycleSuppressed;
double gOspReturnLevel;
int32_t gOspG71Pending;
int32_t gOspOffsetSelect;
int32_t gOspOffsetIndex = -1;
double gRefIntermediate[3];
int32_t gRefIntermediateGiven[3];
double gRefReturnTarget[3];
int32_t gRefReturnTargetGiven[3];
int32_t gRigidTapMode;
double gRigidTapSpeed, gRigidTapFeed;
int32_t gLengthOffsetPending;
int32_t gCornerArcRequested;
int32_t gArcSwapPending;
int32_t gBlockMCode = -1;
int32_t gBlockOwnGCode = 0;
int32_t gBlockMCodes[BLOCK_M_CODES_MAX];
int32_t gBlockMCodeCount = 0;
int32_t gSubCallRepeat = 0, gSubCallLevel = 0;
char gNcErrorWord[16];
char gNcErrorProgram[40];

namespace {

// A NURBS block met by the G pass: its words are read once the other words
// before it are (the reader may go on to the next blocks).
int32_t gNurbsStart = -1;

int IsFanuc() { return gControllerDialect == DIALECT_FANUC; }

// 1 when the number text of the word between from and to ends in suffix
// (".1", ".2"), blanks before the next word not counting, nor the ";" that
// printed programs end their blocks with ("G91.1;").
int HasPointSuffix(const char *block, int32_t from, int32_t to, const char *suffix) {
  while (to > from && (block[to - 1] == ' ' || block[to - 1] == '\t' || block[to - 1] == ';')) to--;
  return to - from >= 2 && block[to - 2] == suffix[0] && block[to - 1] == suffix[1];
}

void CancelCycle() {
  gNcModalState.cycleCode = CYCLE_NONE;
  gCycleBottom = gCycleRLevel = gCyclePeck = 0;
}

// Ending a cycle, by G80 or by a motion word: under G99 the tool stays at R,
// and incremental tool-axis words go on from there.
void EndDrillCycle() {
  CancelCycle();
  if (gNcModalState.returnLevel == 0) gLastProgrammed[gPlaneNormalAxis] = gCurrentMove.end[gPlaneNormalAxis];
}

// A cycle started by the block being read: its G90 or G91 holds for the
// cycle wherever it stands among the block's G words.
bool sCycleStartedInBlock = false;

void StartCycle(int32_t code) {
  NcModalState &m = gNcModalState;
  m.cycleInitialLevel = gCurrentMove.start[gPlaneNormalAxis];
  m.cycleCode = code;
  m.cycleIncremental = m.incremental;
  m.cycleRepeat = 1;
  sCycleStartedInBlock = true;
}

// G04: the first P or X (OSP and HEIDENHAIN: P or F) behind it is the
// dwell; the words in between are passed over. HEIDENHAIN reads on when
// there is none: its G04 F must not become the feed of later moves.
void ReadDwell(int32_t *pos, const char *block, int32_t *stop) {
  gDwellBlock = 1;
  const int heid = gControllerDialect == DIALECT_HEIDENHAIN;
  const char second = gDialectOsp || heid ? 'F' : 'X';
  int32_t n = (int32_t)strlen(block);
  for (int32_t i = *pos; i < n - 1; i++) {
    if (heid && block[i] == ';') break;
    if (block[i] == 'P' || block[i] == second) {
      int32_t p = i + 1;
      // HEIDENHAIN's F is in seconds, read as its coordinates are.
      if (heid && block[i] == 'F')
        ReadRealWordMode(&p, block, &gNcModalState.dwell);
      else
        ReadRealWordMilli(&p, block, &gNcModalState.dwell);
      *pos = i + 1;
      return;
    }
  }
  if (!heid) *stop = 1;
}

void StartNurbs(int32_t pos, char knotLetter, int32_t *stop) {
  gCurrentMove.motion = MOTION_NURBS;
  gNurbsKnotLetter = knotLetter;
  gNurbsStart = pos;
  *stop = 1;
}

// The codes whose block's words are theirs (centres, intermediate points,
// offsets, machine positions) rather than targets, wherever they stand.
int TakesTheBlockWords(int32_t code) {
  switch (code) {
    case 10:
    case 28:
    case 29:
    case 30:
    case 51:
    case 52:
    case 53:
    case 68:
    case 92:
    case G_CODE_G92_PRESET:
    case G_CODE_MIRROR_CANCEL:
    case G_CODE_MIRROR:
      return 1;
    default:
      return 0;
  }
}

void ReadGWord(int32_t *pos, const char *block, int32_t *stop) {
  NcModalState &m = gNcModalState;
  CurrentMove &mv = gCurrentMove;
  int32_t letter = *pos;
  int32_t code;
  *pos = letter + 1;
  ReadIntWord(pos, block, &code);
  int32_t next = *pos;  // the next word (or the end of the block)
  gCode = code;
  if (gDataCheckMode && code >= 0 && code < 200) gRunStatistics.usedG[code] = 1;
  if (gDialectOsp && (code == 274 || code == 283 || code == 284)) code -= 200;
  const int fanuc = IsFanuc();
  const int drilling = fanuc || gDialectOsp;
  switch (code) {
    case 0:
    case 1:
    case 2:
    case 3:
      mv.motion = code;
      if (code >= 2) {
        if (gPlane < 0) mv.motion = 5 - code;
        // A negative factor on one axis of the plane mirrors the arc's ends
        // and centre: the mirrored arc runs the other way round.
        if (AxisScaleFactor(gPlaneAxis1) * AxisScaleFactor(gPlaneAxis2) < 0) mv.motion = 5 - mv.motion;
        gArcSwapPending = 1;
      }
      // A HEIDENHAIN cycle stays defined until the next definition: the
      // positioning before its M99 must not wipe its depth and clearance.
      if (drilling && IsCycleActive())
        EndDrillCycle();
      else if (gControllerDialect != DIALECT_HEIDENHAIN)
        CancelCycle();
      gProgrammedMotion = mv.motion;
      return;
    case 4:
      ReadDwell(pos, block, stop);
      return;
    case 6:
      if (HasPointSuffix(block, letter + 1, next, ".2")) StartNurbs(next, 'K', stop);
      return;
    case 10:
      if (fanuc && gOffsetMemoryType > 0) gG10Mode = 1;
      return;
    case 15:
    case 16:
      if (gDialectOsp) {
        gOspOffsetSelect = code;
        // G15 H n (and G16 H n for its one block) holds for the whole block,
        // as G54 P n does: read here, the axis words before it are targets
        // in the new system too.
        if (block[next] == 'H') {
          *pos = next;
          ReadAddressWord(pos, block, stop);
        }
      }
      // FANUC G16 (and Sinumerik's in ISO mode) reads X and Y as radius and
      // angle: taken as positions they would cut elsewhere, so the block is
      // refused.
      if (code == 16 && fanuc && !gNcErrorCode) {
        gNcErrorCode = NC_ERROR_POLAR;
        gNcErrorColumn = letter + 1;
        gNcErrorChar = 'G';
      }
      return;
    case 17:
    case 18:
    case 19:
      gPlane = code;
      SelectPlaneAxes();
      return;
    case 20:
      // Inches would be cut 25.4 times too small: refused rather than guessed.
      if (gControllerDialect != DIALECT_HEIDENHAIN && !gNcErrorCode) {
        gNcErrorCode = NC_ERROR_INCH;
        gNcErrorColumn = letter + 1;
        gNcErrorChar = 'G';
      }
      return;
    case 27:
      m.refReturn = 3;
      return;
    case 28:
      m.refReturn = 1;
      gReferencePointIndex = 0;
      return;
    case 29:
      m.refReturn = 2;
      return;
    case 30:
      m.refReturn = 1;
      gReferencePointIndex = 1;
      return;
    case 39:
      gCornerArcRequested = 1;
      return;
    case 40:
      m.compDir = 0;
      if (!gPreReadBlocks) {
        if (gCompState == 1) gCompState = 2;
      } else if (gCompState == 3) {
        gCompState = 4;
      } else if (gCompState < 3) {
        gCompState = 0;
      }
      return;
    case 41:
    case 42: {
      m.compDir = code == 41 ? 1 : -1;
      if (gPlane < 0) m.compDir = -m.compDir;
      if (gControllerDialect == DIALECT_HEIDENHAIN) {
        int32_t t = gCurrentToolNo;
        double geom = t >= 0 && t < OFFSET_TABLE_SIZE ? gDOffsetGeom[t] : 0.0;
        if (geom == 0)
          gCutterCompOffset = m.compDir * gCurTool.diameter / 2.0;
        else
          gCutterCompOffset = (geom + gDOffsetWear[t]) * m.compDir;
      } else {
        int32_t d = m.dNumber;
        gCutterCompOffset = ((double)gDOffsetGeom[d] + gDOffsetWear[d]) * m.compDir;
      }
      if (gCompState == 0) gCompState = 1;
      return;
    }
    case 43:
    case 44:
      if (fanuc) ApplyLengthOffset(m.hNumber, code == 43 ? 1 : -1);
      return;
    case 49:
      if (fanuc) {
        gG49Block = 1;
        CancelLengthOffset();
      }
      return;
    case 50:
      if (fanuc && HasPointSuffix(block, letter + 1, next, ".1"))
        gCode = G_CODE_MIRROR_CANCEL;
      else
        m.scalingOn = 0;
      return;
    case 51:
      if (fanuc && HasPointSuffix(block, letter + 1, next, ".1")) {
        gCode = G_CODE_MIRROR;
        return;
      }
      m.scalingOn = 1;
      for (int i = 0; i < 3; i++) m.scaleCentre[i] = mv.start[i];
      if (fanuc) {
        gScaleUniform = 0;
        for (int i = 0; i < 3; i++) m.scaleAxisFactors[i] = gScaleFactors[i];
      } else {
        gScaleUniform = 1;
        m.scaleFactor = 1.0;
      }
      return;
    case 52:
      if (fanuc) gLocalShiftBlock = 1;
      return;
    case 53:
      if (fanuc) gG53Block = 1;
      return;
    case 54:
    case 55:
    case 56:
    case 57:
    case 58:
    case 59: {
      if (!fanuc) return;
      int32_t index = code - 53;
      if (code == 54 && block[next] == 'P') {
        int32_t n;
        *pos = next + 1;
        ReadIntWord(pos, block, &n);
        // n + 6 computed without overflow for any n that atoi gives
        if (n < 0 || n > WORK_OFFSET_COUNT - 7) {
          RaiseIndexError(block, next);
          return;
        }
        index = n + 6;
      } else if (code == 54 && HasPointSuffix(block, letter + 1, next, ".1")) {
        index = 7;
      }
      SelectWorkOffset(index);
      return;
    }
    case 65:
    case 66:
    case 67:
      *stop = 1;
      return;
    case 68:
      if (gRotationLevels < ROTATION_LEVEL_MAX) {
        int32_t l = gRotationLevels;
        // Only FANUC reads the words of a G68 block; the others take the
        // "ROTATION ANGLE" about the current target.
        if (fanuc) gRotationState = 1;
        gRotationAxis[l] = 0;
        gRotationAngles[l] = 0;
        for (int i = 0; i < 3; i++) {
          gRotationCentre[l][i] = mv.end[i];
          gRotationCentreGiven[i] = 0;
        }
      }
      return;
    case 69:
      if (fanuc) gRotationState = 3;
      return;
    case 80:
      if (drilling) {
        EndDrillCycle();
        // The cycle's points left the motion of its last one; the blocks
        // after it move by the G00 or G01 the cycle began under.
        mv.motion = gProgrammedMotion;
      } else if (gControllerDialect == DIALECT_HEIDENHAIN) {
        m.heidCycle = code;
      }
      return;
    case 90:
    case 91:
      // G90.1 / G91.1 choose how I, J and K are read, not the axis words:
      // G91.1 is the only way they are read here; G90.1 would put every
      // arc's centre elsewhere and is refused rather than guessed.
      if (gControllerDialect != DIALECT_HEIDENHAIN && HasPointSuffix(block, letter + 1, next, ".1")) {
        if (code == 90 && !gNcErrorCode) {
          gNcErrorCode = NC_ERROR_ABSOLUTE_CENTRE;
          gNcErrorColumn = letter + 1;
          gNcErrorChar = 'G';
        }
        return;
      }
      m.incremental = code - 90;
      return;
    case 92:
      // G92.1 takes the G92 shift back; read as G92 its words would make
      // the tool's place the new zero.
      if (fanuc && HasPointSuffix(block, letter + 1, next, ".1")) gCode = G_CODE_G92_PRESET;
      return;
    case 98:
    case 99:
      m.returnLevel = code == 98 ? 1 : 0;
      return;
    case 132:
      StartNurbs(next, 'Q', stop);
      return;
    default:
      // G05 P10000, G187 P1, G154 P20: the block's P is that code's own.
      if (code < 70 || code > 89) gBlockOwnGCode = 1;
      break;
  }
  if (code >= 70 && code <= 89) {
    if (gControllerDialect == DIALECT_HEIDENHAIN) {
      m.heidCycle = code;
    } else if (gDialectOsp && code == 71) {
      gOspG71Pending = 1;
    } else if (drilling) {
      if (code == 73 || code == 74 || code == 76 || code >= 81) {
        StartCycle(code);
      } else if (code == 71) {
        m.cycleCode = code;
        m.cycleIncremental = m.incremental;
        sCycleStartedInBlock = true;
      } else {
        CancelCycle();
      }
    }
  }
}

// SIEMENS "T = n" or T = "name"; 1 when the form was there.
int ReadSiemensTool(int32_t *pos, const char *block, int32_t *tool) {
  const char *eq = FindNextNonBlank(block + *pos, '=');
  if (!eq) return 0;
  const char *p = eq + 1;
  while (*p == ' ' || *p == '\t') p++;
  if (*p == '"') {
    const char *close = strchr(p + 1, '"');
    const char *nl = strchr(p + 1, '\n');
    if (!close || (nl && nl < close)) close = nl ? nl : p + 1 + strlen(p + 1);
    const int32_t length = (int32_t)(close - p - 1);
    *tool = FindToolByName(p + 1, length);
    if (*tool == 0)
      snprintf(gUnmatchedToolName, sizeof gUnmatchedToolName, "%.*s",
               length < (int32_t)sizeof gUnmatchedToolName ? (int)length : (int)sizeof gUnmatchedToolName - 1, p + 1);
    *pos = (int32_t)(close - block) + (*close == '"' ? 1 : 0);
    return 1;
  }
  int32_t at = (int32_t)(p - block);
  *pos = at;
  ReadIntWord(pos, block, tool);
  return 1;
}

void ReadTWord(int32_t *pos, const char *block) {
  NcModalState &m = gNcModalState;
  int32_t letter = *pos;
  int32_t tool = -1;
  gUnmatchedToolName[0] = 0;
  if (gDialectSiemens && ReadSiemensTool(pos, block, &tool)) {
    // tool set
  } else if (gControllerDialect == DIALECT_HEIDENHAIN && strncmp(block + letter, "TOOL CALL", 9) == 0) {
    *pos = letter + 9;
    ReadIntWord(pos, block, &tool);
    // "TOOL CALL 1 Z S3000": the letter without a number names the tool
    // axis; it is no Z0 target.
    const char c = block[*pos];
    if (c == gAxisLetterX || c == gAxisLetterY || c == gAxisLetterZ) {
      const char after = block[*pos + 1];
      if (!isdigit((unsigned char)after) && after != '+' && after != '-' && after != '.') (*pos)++;
    }
  } else {
    *pos = letter + 1;
    ReadIntWord(pos, block, &tool);
    if (gAtcDirectTForm && gAtcDirectHDigits > 0) {
      int32_t digits = gAtcDirectHDigits > 9 ? 9 : gAtcDirectHDigits;
      int32_t scale = 1;
      for (int32_t i = 0; i < digits; i++) scale *= 10;
      int32_t h = tool % scale;
      tool /= scale;
      if (h != 0) {
        if (h < 0 || h >= OFFSET_TABLE_SIZE) {
          RaiseIndexError(block, letter);
          return;
        }
        m.hNumber = h;
        ApplyLengthOffset(h, 1);
      } else {
        CancelLengthOffset();
      }
    }
  }
  if (tool > gMaxMagazine) {
    RaiseIndexError(block, letter);
    return;
  }
  m.toolWord = tool;
  if (tool >= 0) m.selectedTool = tool;
}

// Where a P word with a number after `from` ends (comments passed over);
// -1 without one.
int32_t ReturnSequenceWordEnd(const char *block, int32_t from) {
  for (int32_t i = from; block[i] && block[i] != '\n';) {
    if (block[i] == '(') {
      SkipComment(&i, block);
      continue;
    }
    if (block[i] == 'P') {
      int32_t end = i + 1;
      while (block[end] == ' ' || block[end] == '\t') end++;
      if (isdigit((unsigned char)block[end])) {
        while (isdigit((unsigned char)block[end])) end++;
        return end;
      }
    }
    i++;
  }
  return -1;
}
// The rest of a named call's block is not read as words, but its L (before
// the call or after the name) still says how often the file runs.
static void EnterNamedCallRepeat(const char *block, int32_t pos) {
  gSubCallLevel = gSubLevel;
  int32_t repeat = gSubCallRepeat;
  while (block[pos] == ' ' || block[pos] == '\t') pos++;
  if (!repeat && block[pos] == 'L' && isdigit((unsigned char)block[pos + 1])) {
    pos++;
    ReadIntWord(&pos, block, &repeat);
  }
  SetSubCallRepeat(repeat);
}

void ReadMWord(int32_t *pos, const char *block, int32_t *stop) {
  NcModalState &m = gNcModalState;
  int32_t letter = *pos;
  int32_t code;
  *pos = letter + 1;
  ReadIntWord(pos, block, &code);
  if (gDataCheckMode && code >= 0 && code < 200) gRunStatistics.usedM[code] = 1;
  gBlockMCode = code;
  if (gBlockMCodeCount < BLOCK_M_CODES_MAX) gBlockMCodes[gBlockMCodeCount++] = code;
  if (gDialectOsp && code >= 52 && code <= 54) {
    m.returnLevel = code == 52 ? 1 : code == 53 ? 2 : 0;
    return;
  }
  if (gControllerDialect == DIALECT_HEIDENHAIN && code == 99) {
    m.cycleCode = m.heidCycle;
    m.cycleInitialLevel = gCurrentMove.start[gPlaneNormalAxis];
    m.cycleRepeat = 1;
    gAxisWordInBlock = 1;
    m.mCode = 0;
    gCurrentMove.feed = gCycleFeed;
    return;
  }
  m.mCode = code;
  if (code >= 3 && code <= 5) {
    m.spindleDir = code == 3 ? 1 : code == 4 ? -1 : 0;
    return;
  }
  if (IsFanuc() && (code == 98 || code == 198)) {
    int32_t p = letter + 1;
    while (isdigit((unsigned char)block[p])) p++;
    if (block[p] == '<') {
      const char *close = strchr(block + p + 1, '>');
      if (close) {
        const int32_t length = (int32_t)(close - block - p - 1);
        if (gSubLevel >= SUB_LEVEL_MAX) {
          RaiseSubProgramNestingError();
        } else if (!EnterSubProgramFile(block + p + 1, length)) {
          // Named as written, cut to the length a level's name keeps.
          char name[SUB_NAME_SIZE + 2];
          snprintf(name, sizeof name, "<%.*s>", length < SUB_NAME_SIZE - 1 ? (int)length : SUB_NAME_SIZE - 1,
                   block + p + 1);
          RaiseSubProgramError(name);
        } else {
          EnterNamedCallRepeat(block, (int32_t)(close + 1 - block));
        }
        *stop = 1;
      }
    }
    return;
  }
  if ((code == 2 || code == 30) && gSubProgramsInFile) {
    gProgramEndState = (gSegmentList.count > 0 || gPreReadBuffer.count > 0 || gCompState != 0) ? 1 : 2;
    *stop = 1;
    return;
  }
  if (code == 99 && gSubLevel >= 1) {
    // M99 P n goes back to the caller's block N n, which the reading cannot
    // jump to; going on after the call would cut what the program skips.
    const int32_t end = IsFanuc() ? ReturnSequenceWordEnd(block, *pos) : -1;
    if (end >= 0)
      RaiseWordFormError(block, letter, end - letter);
    else
      CloseSubProgramLevel();
    *stop = 1;
  }
}

// A read plug-in's record: a tool change or a move with its geometry.
void InterpretPluginRecord() {
  CurrentMove &mv = gCurrentMove;
  const PluginPathRecord &r = gPluginPathRecord;
  for (int i = 0; i < 3; i++) mv.start[i] = mv.end[i];
  if (r.motion >= 1000) {
    gNcModalState.toolWord = r.motion - 1000;
    gTempTool = 0;
    if (gNcModalState.toolWord > 0) gNcModalState.selectedTool = gNcModalState.toolWord;
    return;
  }
  for (int i = 0; i < 3; i++) {
    mv.end[i] = r.target[i];
    mv.centre[i] = r.centre[i];
  }
  if (r.plane != gPlane && (r.plane == 17 || r.plane == 18 || r.plane == 19)) {
    gPlane = r.plane;
    SelectPlaneAxes();
  }
  mv.motion = r.motion;
  mv.feed = r.feed;
  if (mv.motion == MOTION_CW || mv.motion == MOTION_CCW) {
    gProgrammedMotion = mv.motion;
    ComputeArcFromCentre();
  }
}

void BeginBlock() {
  CurrentMove &mv = gCurrentMove;
  for (int i = 0; i < 3; i++) mv.start[i] = mv.end[i];
  if (gControllerDialect != DIALECT_HEIDENHAIN) {
    gIjkGiven = 0;
    for (int i = 0; i < 3; i++) gArcOffset[i] = 0;
  } else {
    // M99 calls the defined cycle for its own block only; the cycle's
    // parameters stay for the next call.
    gNcModalState.cycleCode = CYCLE_NONE;
  }
  gCode = 0;
  gDwellBlock = gAxisWordInBlock = gG53Block = gLocalShiftBlock = gG49Block = gG92PresetAxes = 0;
  gBlockStartLengthOffset = gNcModalState.lengthDir != 0 ? gNcModalState.lengthOffset : 0.0;
  gBlockAutoLengthH = 0;
  gCycleSuppressed = 0;
  gBlockMCode = -1;
  gBlockOwnGCode = 0;
  gBlockMCodeCount = 0;
  gSubCallRepeat = gSubCallLevel = 0;
  gOspOffsetSelect = 0;
  gOspOffsetIndex = -1;
  for (int i = 0; i < 3; i++) {
    gRefIntermediateGiven[i] = 0;
    gRefReturnTargetGiven[i] = 0;
    gRotationCentreGiven[i] = 0;
  }
  gInterferenceState = 0;
  gAlarmRaised = 0;
  gNcModalState.refReturn = 0;
  mv.feed = gNcModalState.feed;
}

}  // namespace

void RaiseCharacterError(const char *block, int32_t position) {
  if (gNcErrorCode) return;
  gNcErrorCode = NC_ERROR_CHARACTER;
  gNcErrorColumn = position + 1;
  gNcErrorChar = block[position];
  gNcErrorTrail = 0;
}

void RaiseIndexError(const char *block, int32_t letterPosition) {
  if (gNcErrorCode) return;
  RaiseCharacterError(block, letterPosition);
  gNcErrorCode = NC_ERROR_OUT_OF_RANGE;
  // The letter and its number as written, for the alarm text.
  int32_t n = 0;
  gNcErrorWord[n++] = block[letterPosition];
  for (int32_t i = letterPosition + 1; n < (int32_t)sizeof gNcErrorWord - 1; i++) {
    const char c = block[i];
    if (!c || c == '\n' || c == '(' || isalpha((unsigned char)c)) break;
    if (c != ' ' && c != '\t' && c != '\r') gNcErrorWord[n++] = c;
  }
  gNcErrorWord[n] = 0;
}

void RaiseWordFormError(const char *block, int32_t position, int32_t length) {
  if (gNcErrorCode) return;
  RaiseCharacterError(block, position);
  gNcErrorCode = NC_ERROR_WORD_FORM;
  int32_t n = 0;
  for (int32_t i = position; i < position + length && n < (int32_t)sizeof gNcErrorWord - 1; i++)
    if (block[i] != ' ' && block[i] != '\t') gNcErrorWord[n++] = block[i];
  gNcErrorWord[n] = 0;
}

void RaiseSubProgramError(const char *name) {
  if (gNcErrorCode) return;
  gNcErrorCode = NC_ERROR_SUB_PROGRAM;
  snprintf(gNcErrorProgram, sizeof gNcErrorProgram, "%s", name);
}

void RaiseSubProgramNestingError() {
  if (!gNcErrorCode) gNcErrorCode = NC_ERROR_SUB_NESTING;
}

void RaiseSubProgramNumberError(int32_t n) {
  char name[sizeof gNcErrorProgram];
  snprintf(name, sizeof name, "O%04d", n);
  RaiseSubProgramError(name);
}

void RaiseMemoryProgramError(int32_t n) {
  if (gNcErrorCode) return;
  RaiseSubProgramNumberError(n);
  if (gSubProgramTable.cutShort) gNcErrorCode = NC_ERROR_SUB_MEMORY;
}

int32_t BlockHasMCode(int32_t code) {
  if (gNcModalState.mCode == code) return 1;
  for (int32_t i = 0; i < gBlockMCodeCount; i++)
    if (gBlockMCodes[i] == code) return 1;
  return 0;
}

void ApplyLengthOffset(int32_t h, int32_t dir) {
  NcModalState &m = gNcModalState;
  m.lengthDir = dir;
  m.lengthOffset = ((double)gHOffsetGeom[h] + gHOffsetWear[h]) * dir;
}

void RetakeBlockAutoLengthOffset() {
  const int32_t h = gBlockAutoLengthH;
  if (!gHCodeAuto || h <= 0 || h != gNcModalState.hNumber) return;
  gHOffsetGeom[h] = (float)gArborTopHeight;
  ApplyLengthOffset(h, gNcModalState.lengthDir);
}

void CancelLengthOffset() {
  NcModalState &m = gNcModalState;
  if (gG49Mode == 1 && (m.lengthDir != 0 || m.lengthOffset != 0)) gLengthOffsetPending = 1;
  m.lengthDir = 0;
  m.lengthOffset = 0;
}

void CloseSubProgramLevel() {
  if (gSubLevel < 1) return;
  // The first line read again moves the editor (in-memory programs).
  if (RepeatSubProgramLevel()) return;
  LeaveSubProgramLevel();
  int32_t back = gSubLevel;
  gEditorLine = back == 0 ? gNcLineCounter : gLevelLine[back];
  if (gRunMode > 0 && gEditorLinked && gEditorCanJump && (back == 0 || gLevelInMemory[back]))
    JumpEditorToLine(gEditorKind, gEditorLine, 0);
}

namespace {

// A G word of the block as the G pass read it (from its letter to where the
// reading went on), so that the word pass steps over it.
struct GWordSpan {
  int32_t from, to;
};
// Every G word but the last takes two characters at least.
enum { G_WORD_SPAN_MAX = BLOCK_TEXT_SIZE / 2 + 1 };

// M98 or M198 followed by a name in angle brackets: the block ends there.
int IsNamedSubProgramCall(const char *block, int32_t letter) {
  if (!IsFanuc()) return 0;
  const int32_t code = atoi(block + letter + 1);
  if (code != 98 && code != 198) return 0;
  int32_t p = letter + 1;
  while (isdigit((unsigned char)block[p])) p++;
  return block[p] == '<' && strchr(block + p + 1, '>') != nullptr;
}

// FANUC and Mazak custom macros ("#100=-5.", "G1 Z#100", "WHILE [#1 LT 3]",
// "Y[0.01*2]") hold values only a macro interpreter knows; read as words they
// would be positions of 0 and stray words, so the first "#" or "[" outside
// comments stops the run, naming the variable or the word.
void RefuseMacroVariables(const char *block, int32_t last) {
  if (!IsFanuc() || gDialectSiemens || gNcErrorCode) return;
  for (int32_t pos = 0; pos < last;) {
    const char c = block[pos];
    if (c == '(') {
      SkipComment(&pos, block);
      continue;
    }
    if (c == '<') return;  // a sub-program's file name
    if (c == '#') {
      int32_t end = pos + 1;
      while (end < last && (isdigit((unsigned char)block[end]) || block[end] == '#')) end++;
      RaiseWordFormError(block, pos, end - pos);
      return;
    }
    if (c == '[') {
      int32_t end = pos + 1;
      while (end < last && block[end] != ']') end++;
      if (end < last) end++;
      // A variable inside is named by its own rule.
      if (!memchr(block + pos, '#', (size_t)(end - pos))) {
        int32_t from = pos;
        while (from > 0 && (block[from - 1] == ' ' || block[from - 1] == '\t')) from--;
        from = from > 0 && isupper((unsigned char)block[from - 1]) ? from - 1 : pos;
        RaiseWordFormError(block, from, end - from);
        return;
      }
    }
    pos = NextCharPosition(block, pos);
  }
}

// First pass: the G words, left to right, before any other word. Steps over
// what is no word (comments, a tool name) and ends where the rest of the
// block is a name or a comment, which the word pass ends on. Returns where
// the word pass stops: the block's last position, or the G word that ends
// the block.
int32_t ReadGWords(const char *block, int32_t last, GWordSpan spans[], int32_t *count) {
  int32_t pos = 0, taking = -1, end = last;
  *count = 0;
  while (pos < last) {
    const char c = block[pos];
    if (c == '(') {
      SkipComment(&pos, block);
      continue;
    }
    if (c == ';' && SemicolonStartsComment()) break;
    if (c == 'M' && IsNamedSubProgramCall(block, pos)) break;
    if (c == 'T' && gDialectSiemens) {
      int32_t p = pos, tool;
      if (ReadSiemensTool(&p, block, &tool)) {
        pos = p > pos ? p : pos + 1;
        continue;
      }
    }
    if (gDialectOsp && strncmp(block + pos, "CALL", 4) == 0) {
      // Without MEMORY the rest of the block is a file name.
      const char *o = FindNextNonBlank(block + pos + 3, 'O');
      if (o && !gSubProgramsInFile) break;
      pos += 4;
      continue;
    }
    if (c != 'G') {
      pos = NextCharPosition(block, pos);
      continue;
    }
    if (*count == G_WORD_SPAN_MAX) {
      end = pos;  // longer than any block read from a file
      break;
    }
    int32_t stop = 0;
    const int32_t from = pos;
    ReadGWord(&pos, block, &stop);
    if (pos <= from) pos = from + 1;
    spans[*count].from = from;
    spans[(*count)++].to = pos;
    if (TakesTheBlockWords(gCode)) taking = gCode;
    if (stop) {
      end = from;
      break;
    }
  }
  if (taking >= 0) gCode = taking;
  return end;
}

// A HEIDENHAIN plain-language program ("0 BEGIN PGM PLATE MM", "L X+10 R0
// FMAX", "CYCL DEF 200") is no form this reader knows: read as words it runs
// to the end cutting nothing, so its first line stops the run.
void RefusePlainLanguageProgram(const char *block) {
  int32_t pos = 0;
  while (block[pos] == ' ' || block[pos] == '\t') pos++;
  if (block[pos] == 'N') pos++;
  while (isdigit((unsigned char)block[pos])) pos++;
  while (block[pos] == ' ' || block[pos] == '\t') pos++;
  if (strncmp(block + pos, "BEGIN PGM", 9) == 0) RaiseWordFormError(block, pos, 5);
}

}  // namespace

void InterpretBlock(const char *block) {
  if (gReadPluginIndex >= 0) {
    InterpretPluginRecord();
    return;
  }
  BeginBlock();
  const int32_t last = (int32_t)strlen(block) - 1;
  RefuseMacroVariables(block, last);
  RefusePlainLanguageProgram(block);
  GWordSpan spans[G_WORD_SPAN_MAX];
  int32_t spanCount = 0;
  gNurbsStart = -1;
  sCycleStartedInBlock = false;
  const int32_t end = ReadGWords(block, last, spans, &spanCount);
  if (sCycleStartedInBlock) gNcModalState.cycleIncremental = gNcModalState.incremental;
  int32_t pos = 0, span = 0;
  while (pos < end) {
    int32_t stop = 0;
    switch (block[pos]) {
      case 'G':
        while (span < spanCount && spans[span].from < pos) span++;
        if (span < spanCount && spans[span].from == pos)
          pos = spans[span++].to;
        else
          pos++;
        break;
      case 'T':
        ReadTWord(&pos, block);
        break;
      case 'M':
        // Sinumerik's MCALL only starts or ends a modal call; the cycle
        // after it is what counts.
        if (gDialectSiemens && strncmp(block + pos, "MCALL", 5) == 0) {
          pos += 5;
          break;
        }
        ReadMWord(&pos, block, &stop);
        break;
      default:
        if (!ReadAddressWord(&pos, block, &stop)) pos = NextCharPosition(block, pos);
        break;
    }
    if (stop) break;
  }
  if (gNurbsStart >= 0) ReadNurbsBlocksFrom(block, gNurbsStart);
  CompleteBlock();
}
