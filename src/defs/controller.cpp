// Reads the controller definition (CTL) into ControllerSettings and
// OffsetMemory. Keys are matched case-insensitively at the start of a line in
// a fixed order (a longer key before its prefix); lines that match no key are
// ignored. The axis mapping is recomputed after every successful read.
// Writing the MEMORY lines back is offset_writeback.cpp's job.
#include "defs/controller.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/define_settings.h"
#include "defs/line_reader.h"
#include "defs/settings.h"
#include "defs/text_fields.h"
#include "nc/alarms.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"
#include "port/port.h"
#include "work/work_grid.h"  // IsWorkCoordinateSound

float gDOffsetGeom[OFFSET_TABLE_SIZE];
float gDOffsetWear[OFFSET_TABLE_SIZE];
float gHOffsetGeom[OFFSET_TABLE_SIZE];
float gHOffsetWear[OFFSET_TABLE_SIZE];
double gWorkOffsets[WORK_OFFSET_COUNT][3];
float gFCodeFeeds[FCODE_FEED_COUNT];
float gReferencePoints[4][3];
int32_t gRefPointDefined[4];

char gControllerName[CONTROLLER_NAME_LENGTH + 1];
int32_t gControllerNameLength;
int32_t gNameTextColor[3] = {255, 0, 0};
int32_t gNameBackColor[3] = {255, 255, 0};

char *gReplaceFrom[REPLACE_MAX];
char *gReplaceTo[REPLACE_MAX];
int32_t gReplaceFromLength[REPLACE_MAX];
int32_t gReplaceToLength[REPLACE_MAX];
int32_t gReplaceCount;

int32_t gScaleUnitDivisor = 1000;
int32_t gAngleUnitDivisor = 1000;
int32_t gUnitsPerMm = 1000;
double gUnitHalfStep = 0.0005;
int32_t gDecimalPointMode = 0;

int32_t gControllerDialect = 0;
int32_t gDialectGeneric = 1;
int32_t gDialectOsp, gDialectMazak, gDialectSiemens, gDialectHeidenhain;

int32_t gPreReadBlocks = 0;
int32_t gOnlyG40Mode = 1;
int32_t gInitialPlane = 17;
int32_t gReturnLevelInitial = 1;
int32_t gCheckF0;
double gRTolerance = 1000000.0;
int32_t gCodeCheck;
char *gCheckChars;
int32_t gCheckCharCount;
int32_t gOffsetAlarmStops, gAlarmListMode, gOffsetAlarmPenki, gRadiusOffsetCheck;
int32_t gCheckReverseArc;
double gSmoothAngle = 2.0;
int32_t gFeedrateMode;
int32_t gOffsetMemoryType = 3;
int32_t gG92Mode, gG49Mode, gG00Mode, gG00PathLine;
uint8_t gBlockSkipSwitches[10];
uint8_t gBlockSkipOn;
char gStopCharacters[STOP_CHAR_MAX][STOP_CHAR_LENGTH];
int32_t gStopCharLengths[STOP_CHAR_MAX];
int32_t gStopCharCount;
int32_t gConcaveArcFeedAdjust = 1;
int32_t gStopOption;
int32_t gWaitMCodes[WAIT_CODE_MAX];
char gWaitFileNames[WAIT_CODE_MAX][WAIT_NAME_LENGTH + 1];
int32_t gWaitMCodeCount;
double gCycleDepthG83 = 1.0;
double gCycleDepthG73 = 1.0;
double gCycleClearances[90];
int32_t gCycleL0Ignore, gCycleK0Ignore;
int32_t gScaleEffect[3] = {1, 1, 1};
double gScaleFactors[3] = {1.0, 1.0, 1.0};
double gRotationAngle;
char gEorChar = ' ';
int32_t gDCodeAuto, gHCodeAuto;
int32_t gSubProgramsInFile;
int32_t gRigidTap;

char gAxisLetterX = 'X', gAxisLetterY = 'Y', gAxisLetterZ = 'Z';
char gArcLetterX = 'I', gArcLetterY = 'J', gArcLetterZ = 'K';
int32_t gAxisCodeNegX, gAxisCodeNegY, gAxisCodeNegZ;
char gAxisCharX = 'X', gAxisCharY = 'Y', gAxisCharZ = 'Z';
char gAxisLabels[3][3] = {"\tX", "\tY", "\tZ"};
int32_t gPlaneCodeXY = 17, gPlaneCodeZX = 18, gPlaneCodeYZ = 19;
int32_t gAxisIndexX = 0, gAxisIndexY = 1, gAxisIndexZ = 2;

char gControllerFilePath[260] = "zezad.ctl";
int64_t gControllerFileTime;
int32_t gControllerFileStatus;

namespace {

// Case-insensitive prefix test of the word at text.
int StartsWith(const char *text, const char *word) {
  for (; *word; text++, word++)
    if (toupper((unsigned char)*text) != toupper((unsigned char)*word)) return 0;
  return 1;
}

// Position behind the key after SkipBlanksAndEquals; keeps the caller's line.
int ValueStart(const char *line, int keyLength) {
  int p = keyLength;
  SkipBlanksAndEquals(&p, line);
  return p;
}

// Index of the first number-start character at or after from, or -1.
int FindNumberStart(const char *line, int from) {
  int n = (int)strlen(line);
  for (int i = from; i < n; i++)
    if (strchr("1234567890-.\n", line[i])) return i;
  return -1;
}

// Truncated like an int conversion, kept inside what an int can hold.
int32_t TruncateColor(float v) {
  if (!(v > -1e9f && v < 1e9f)) return 0;
  return (int32_t)v;
}

// One message per refused line; the reader reports nothing else.
void ReportRefusedLine(int lineNumber, const char *line) {
  char text[1200];
  int n = (int)strcspn(line, "\r\n");
  if (gEnglishUi)
    snprintf(text, sizeof text, "Line %d of the controller file was ignored (entry out of range):\n%.*s",
             lineNumber, n, line);
  else
    snprintf(text, sizeof text, "コントローラ定義ファイルの%d行目は範囲外のため無視しました:\n%.*s", lineNumber,
             n, line);
  if (KeepReaderMessageForJob(text)) return;
  ShowMessageBox(gEnglishUi ? "Controller File" : "コントローラ定義ファイル", text,
                 MSGBOX_OK | MSGBOX_ICON_WARNING | MSGBOX_TOPMOST);
}

void ReadName(const char *line, int keyLength) {
  int len = (int)strlen(line);
  int p = keyLength + 1 > len ? len : keyLength + 1;
  SkipBlanksAndEquals(&p, line);
  int n = (int)strcspn(line + p, "\r\n");
  n = (int)WholeCharsLength(line + p, (size_t)n, CONTROLLER_NAME_LENGTH);
  memcpy(gControllerName, line + p, (size_t)n);
  gControllerName[n] = 0;
  gControllerNameLength = n;
}

void ReadReplacePair(const char *line, int keyLength) {
  if (gReplaceCount >= REPLACE_MAX) return;
  const char *p = line + keyLength;
  const char *open = strpbrk(p, "\"'");
  if (!open) return;
  char q = *open;
  const char *close = strchr(open + 1, q);
  if (!close) return;
  const char *open2 = strchr(close + 1, q);
  if (!open2) return;
  const char *close2 = strchr(open2 + 1, q);
  if (!close2) return;
  int fromLength = (int)(close - open - 1), toLength = (int)(close2 - open2 - 1);
  if (fromLength <= 0) return;
  char *from = (char *)malloc((size_t)fromLength);
  char *to = (char *)malloc(toLength > 0 ? (size_t)toLength : 1);
  if (!from || !to) {
    free(from);
    free(to);
    return;
  }
  memcpy(from, open + 1, (size_t)fromLength);
  if (toLength > 0)
    memcpy(to, open2 + 1, (size_t)toLength);
  else
    to[0] = 0;
  gReplaceFrom[gReplaceCount] = from;
  gReplaceFromLength[gReplaceCount] = fromLength;
  gReplaceTo[gReplaceCount] = to;
  gReplaceToLength[gReplaceCount] = toLength;
  gReplaceCount++;
}

// The unit words are compared at the first number start from the second
// character after the key; 0 when none of the words matches.
int MatchUnitWords(const char *line, int keyLength, const char *const *words, int groups, const int *results) {
  int len = (int)strlen(line);
  int start = FindNumberStart(line, keyLength + 1 > len ? len : keyLength + 1);
  if (start < 0) return 0;
  for (int g = 0; g < groups; g++)
    for (int w = 0; w < 3; w++)
      if (StartsWith(line + start, words[g * 3 + w])) return results[g];
  return 0;
}

void ReadCheckChars(const char *line, int keyLength) {
  const char *open = strchr(line + keyLength, '"');
  if (!open) return;
  const char *close = strchr(open + 1, '"');
  if (!close) return;
  size_t n = (size_t)(close - open - 1);
  char *s = (char *)malloc(n + 1);
  if (!s) return;
  memcpy(s, open + 1, n);
  s[n] = 0;
  free(gCheckChars);
  gCheckChars = s;
  gCheckCharCount = (int32_t)n;
}

void ReadRadiusOffsetCheck(const char *line, int keyLength) {
  int p = ValueStart(line, keyLength);
  for (;;) {
    if (StartsWith(line + p, "STOP")) {
      gOffsetAlarmStops = 1;
      p += 4;
    } else if (StartsWith(line + p, "LIST")) {
      gAlarmListMode = 1;
      p += 4;
    } else if (StartsWith(line + p, "OPEN")) {
      gAlarmListMode = 2;
      p += 4;
    } else if (StartsWith(line + p, "PENKI")) {
      gOffsetAlarmPenki = 1;
      p += 5;
    } else {
      break;
    }
    gRadiusOffsetCheck = 1;
    if (line[p] != '+') break;
    p++;
  }
}

void ReadBlockSkip(const char *line, int keyLength, int lineNumber) {
  int p = keyLength;
  float v;
  int refused = 0;
  ReadFloatField(&p, line, &v);
  for (;;) {
    // Compared as a float first: a huge or NaN value has no int form.
    if (v < 1)
      gBlockSkipSwitches[1] = 1;
    else if (v < 10)
      gBlockSkipSwitches[(int)v] = 1;
    else
      refused = 1;
    // A comma without a number behind it leaves the position on it; the
    // next search starts after it.
    const char *comma = strchr(line + p + (line[p] == ',' ? 1 : 0), ',');
    if (!comma) break;
    p = (int)(comma - line);
    ReadNextFloatField(&p, line, &v);
  }
  gBlockSkipOn = 0;
  for (int i = 1; i <= 9; i++)
    if (gBlockSkipSwitches[i]) gBlockSkipOn = 1;
  if (refused) ReportRefusedLine(lineNumber, line);
}

void ReadStopCharacters(const char *line, int keyLength) {
  const char *p = strchr(line + keyLength, '=');
  if (!p) return;
  p++;
  for (;;) {
    p += strspn(p, " \t,");
    size_t n = strcspn(p, " \t,\r\n");
    if (n == 0) break;
    // A string longer than the slot would stop at blocks it does not name.
    if (n <= STOP_CHAR_LENGTH && gStopCharCount < STOP_CHAR_MAX) {
      memcpy(gStopCharacters[gStopCharCount], p, n);
      gStopCharLengths[gStopCharCount] = (int32_t)n;
      gStopCharCount++;
    }
    p += n;
  }
}

void ReadWaitCodes(const char *line, int keyLength, int lineNumber) {
  const char *p = line + keyLength;
  int refused = 0;
  for (;;) {
    const char *segment = p + strspn(p, " \t=");
    // A double-byte character begins a name as a letter does ("待機1.txt").
    while (*p && !isdigit((unsigned char)*p) && !isalpha((unsigned char)*p) && !IsLeadByte((unsigned char)*p)) p++;
    if (!*p) break;
    if (isdigit((unsigned char)*p)) {
      if (gWaitMCodeCount < WAIT_CODE_MAX) {
        gWaitMCodes[gWaitMCodeCount] = atoi(p);
        strcpy(gWaitFileNames[gWaitMCodeCount], "waitfile");
        gWaitMCodeCount++;
      }
    } else {
      // The whole item names the file, so that a path cannot hide behind
      // the characters before its first letter.
      p = segment;
      size_t n = strcspn(p, ",");
      while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\t' || p[n - 1] == '\n' || p[n - 1] == '\r')) n--;
      char name[64];
      int fits = n <= WAIT_NAME_LENGTH;
      if (fits) {
        memcpy(name, p, n);
        name[n] = 0;
      }
      // The wait-files are deleted at every read: only a bare name in the
      // working folder may be used.
      if (fits && IsSafeWaitFileName(name)) {
        if (gWaitMCodeCount > 0) strcpy(gWaitFileNames[gWaitMCodeCount - 1], name);
      } else {
        refused = 1;
      }
    }
    const char *comma = strchr(p, ',');
    if (!comma) break;
    p = comma + 1;
  }
  if (refused) ReportRefusedLine(lineNumber, line);
}

void ReadScaleEffect(const char *line, int keyLength) {
  char c = (char)toupper((unsigned char)line[keyLength]);
  int axis = c == 'X' ? 0 : c == 'Y' ? 1 : c == 'Z' ? 2 : -1;
  if (axis < 0) return;
  const char *close = strchr(line + keyLength, ')');
  if (!close) return;
  int p = (int)(close - line) + 1;
  SkipBlanksAndEquals(&p, line);
  if (StartsWith(line + p, "OFF")) gScaleEffect[axis] = 0;
}

// "X-CODE" and its companions: the program letter drives machine axis a.
void ReadAxisCode(const char *line, int keyLength, char letter, char arc, int32_t *negative) {
  int p = ValueStart(line, keyLength);
  int neg = 0;
  if (line[p] == '-') {
    neg = 1;
    p++;
  }
  char a = (char)toupper((unsigned char)line[p]);
  if (a == 'X') {
    gAxisLetterX = letter;
    gArcLetterX = arc;
  } else if (a == 'Y') {
    gAxisLetterY = letter;
    gArcLetterY = arc;
  } else if (a == 'Z') {
    gAxisLetterZ = letter;
    gArcLetterZ = arc;
  } else {
    return;
  }
  *negative = neg;
}

// Position behind the entry number that starts at numberStart (the number's
// own characters, then blanks and "="), so that any number of digits reads.
int SkipEntryNumber(const char *line, int numberStart) {
  char *end;
  strtod(line + numberStart, &end);
  int p = (int)(end - line);
  SkipBlanksAndEquals(&p, line);
  return p;
}

// Reads "n= value" at the given position: the entry number (truncated) and
// the position where its value starts. 0 when the number lies outside lo..hi.
int ReadEntryNumber(const char *line, int position, int lo, int hi, int *entry, int *valueAt) {
  float f;
  int p = position;
  ReadFloatField(&p, line, &f);
  if (!(f >= lo && f < hi + 1.0f)) return 0;
  *entry = (int)f;
  *valueAt = SkipEntryNumber(line, p);
  return 1;
}

// The geometry value at p and the wear value behind it (after a comma, a
// blank or a tab), else a wear of 0.
void ReadToolOffsetEntry(const char *line, int p, float *geom, float *wear, int n) {
  double g;
  ReadDoubleField(&p, line, &g);
  geom[n] = (float)g;
  wear[n] = 0;
  char *end;
  strtod(line + p, &end);
  if (*end == ',' || *end == ' ' || *end == '\t') {
    end += strspn(end, ", \t");
    if (*end && strchr("1234567890-.+", *end)) wear[n] = (float)atof(end);
  }
}

void ReadThreeDoubles(const char *line, int p, double out[3]) {
  ReadDoubleField(&p, line, &out[0]);
  ReadNextDoubleField(&p, line, &out[1]);
  ReadNextDoubleField(&p, line, &out[2]);
}

int AreCoordinatesSound(double a, double b, double c) {
  return IsWorkCoordinateSound(a) && IsWorkCoordinateSound(b) && IsWorkCoordinateSound(c);
}

void ReadMemoryEntry(const char *line, int at, int lineNumber) {
  int kind, n, p;
  if (!FindMemoryEntry(line, at, &kind, &n, &p)) {
    ReportRefusedLine(lineNumber, line);
    return;
  }
  // Offsets and points are read aside first: one beyond any machine (or no
  // number) would send a run there, which would still end as a success.
  double three[3];
  float point[3], geom[1], wear[1];
  switch (kind) {
    case MEMORY_ENTRY_EXOFS:
    case MEMORY_ENTRY_WK:
    case MEMORY_ENTRY_G5:
      ReadThreeDoubles(line, p, three);
      if (!AreCoordinatesSound(three[0], three[1], three[2])) break;
      memcpy(gWorkOffsets[kind == MEMORY_ENTRY_EXOFS ? 0 : kind == MEMORY_ENTRY_WK ? n : n - 3], three, sizeof three);
      return;
    case MEMORY_ENTRY_REF_PT:
      ReadFloatField(&p, line, &point[0]);
      ReadNextFloatField(&p, line, &point[1]);
      ReadNextFloatField(&p, line, &point[2]);
      if (!AreCoordinatesSound(point[0], point[1], point[2])) break;
      memcpy(gReferencePoints[n], point, sizeof point);
      gRefPointDefined[n] = 1;
      return;
    case MEMORY_ENTRY_D:
    case MEMORY_ENTRY_H:
      ReadToolOffsetEntry(line, p, geom, wear, 0);
      if (!AreCoordinatesSound(geom[0], wear[0], 0)) break;
      (kind == MEMORY_ENTRY_D ? gDOffsetGeom : gHOffsetGeom)[n] = geom[0];
      (kind == MEMORY_ENTRY_D ? gDOffsetWear : gHOffsetWear)[n] = wear[0];
      return;
    case MEMORY_ENTRY_F:
      ReadFloatField(&p, line, &gFCodeFeeds[n]);
      return;
    default:
      return;
  }
  ReportRefusedLine(lineNumber, line);
}

void ReadNumberValue(const char *line, int keyLength, double *value) {
  int p = ValueStart(line, keyLength);
  ReadDoubleField(&p, line, value);
}

// Sets *out to the result of the first word that matches the value; leaves
// it when none does.
void ReadWordValue(const char *line, int keyLength, const char *const *words, const int *results, int count,
                   int32_t *out) {
  int p = ValueStart(line, keyLength);
  for (int i = 0; i < count; i++)
    if (StartsWith(line + p, words[i])) {
      *out = results[i];
      return;
    }
}

int ValueIs(const char *line, int keyLength, const char *word) {
  return StartsWith(line + ValueStart(line, keyLength), word);
}

#define KEY(k) (StartsWith(line, k) && (keyLength = (int)sizeof(k) - 1))

void ReadControllerLine(const char *line, int lineNumber) {
  int keyLength = 0;
  static const char *const kUnitWords[] = {"1/10000", "0.0001", ".0001", "1/1000", "0.001",
                                           ".001",    "1/100",  "0.01",  ".01"};
  static const int kUnitResults[] = {10000, 1000, 100};
  static const char *const kScaleWords[] = {"1/100000", "0.00001", ".00001", "1/1000", "0.001", ".001"};
  static const int kScaleResults[] = {100000, 1000};

  if (KEY("NAME(MAX20)")) {
    ReadName(line, keyLength);
  } else if (KEY("REPLACE")) {
    ReadReplacePair(line, keyLength);
  } else if (KEY("NAME COLOR")) {
    int p = keyLength;
    float v[6];
    ReadFloatField(&p, line, &v[0]);
    for (int i = 1; i < 6; i++) ReadNextFloatField(&p, line, &v[i]);
    for (int i = 0; i < 3; i++) {
      gNameTextColor[i] = TruncateColor(v[i]);
      gNameBackColor[i] = TruncateColor(v[i + 3]);
    }
  } else if (KEY("UNIT(SCALE)")) {
    int r = MatchUnitWords(line, keyLength, kScaleWords, 2, kScaleResults);
    if (r) gScaleUnitDivisor = r;
  } else if (KEY("UNIT(DEG)")) {
    int r = MatchUnitWords(line, keyLength, kScaleWords, 2, kScaleResults);
    if (r) gAngleUnitDivisor = r;
  } else if (KEY("UNIT") && !(line[4] && line[5] == '(')) {
    int r = MatchUnitWords(line, keyLength, kUnitWords, 3, kUnitResults);
    if (r) {
      gUnitsPerMm = r;
      // 1/100 keeps the 1/1000 half step.
      gUnitHalfStep = r == 10000 ? 0.00005 : 0.0005;
    }
  } else if (KEY("DECIMAL POINT")) {
    static const char *const w[] = {"NORMAL", "NO", "YES"};
    static const int r[] = {3, 0, 1};
    gDecimalPointMode = 2;
    ReadWordValue(line, keyLength, w, r, 3, &gDecimalPointMode);
  } else if (KEY("PRODUCT")) {
    if (ValueIs(line, keyLength, "OSP")) {
      gControllerDialect = 1;
      gDialectOsp = 1;
      gActiveWorkOffsetIndex = 0;
      gDialectGeneric = 0;
    } else if (ValueIs(line, keyLength, "MAZAK")) {
      gDialectMazak = 1;
      gDialectGeneric = 0;
    } else if (ValueIs(line, keyLength, "SIEMENS")) {
      gDialectSiemens = 1;
      gDialectGeneric = 0;
    } else if (ValueIs(line, keyLength, "HEIDENHAIN")) {
      gDialectHeidenhain = 1;
      gControllerDialect = 11;
      gDialectGeneric = 0;
    }
  } else if (KEY("PRE READ")) {
    const char *d = line + keyLength + strcspn(line + keyLength, "0123456789");
    if (*d)
      gPreReadBlocks = atoi(d);
    else if (ValueIs(line, keyLength, "NEW"))
      gPreReadBlocks = 10;
    // The look-ahead buffer holds 10 blocks.
    if (gPreReadBlocks > PRE_READ_MAX) gPreReadBlocks = PRE_READ_MAX;
  } else if (KEY("ONLY G40")) {
    static const char *const w[] = {"OFFSET", "RESET"};
    static const int r[] = {1, 2};
    ReadWordValue(line, keyLength, w, r, 2, &gOnlyG40Mode);
  } else if (KEY("INITIAL PLANE")) {
    static const char *const w[] = {"XY", "G17", "ZX", "G18", "YZ", "G19"};
    static const int r[] = {17, 17, 18, 18, 19, 19};
    ReadWordValue(line, keyLength, w, r, 6, &gInitialPlane);
    gPlane = gInitialPlane;
  } else if (KEY("RETURN LEVEL")) {
    static const char *const w[] = {"R", "G99", "INITIAL", "G98"};
    static const int r[] = {0, 0, 1, 1};
    ReadWordValue(line, keyLength, w, r, 4, &gReturnLevelInitial);
  } else if (KEY("CHECK F0")) {
    if (ValueIs(line, keyLength, "YES")) gCheckF0 = 1;
  } else if (KEY("R-TOLERANCE")) {
    ReadNumberValue(line, keyLength, &gRTolerance);
  } else if (KEY("CODE CHECK")) {
    if (ValueIs(line, keyLength, "YES")) gCodeCheck = 1;
  } else if (KEY("CHECK CHAR")) {
    ReadCheckChars(line, keyLength);
  } else if (KEY("CHECK RADIUS OFFSET")) {
    ReadRadiusOffsetCheck(line, keyLength);
  } else if (KEY("CHECK REVERSE ARC")) {
    if (ValueIs(line, keyLength, "YES")) gCheckReverseArc = 1;
  } else if (KEY("SMOOTH ANGLE")) {
    ReadNumberValue(line, keyLength, &gSmoothAngle);
  } else if (KEY("FEEDRATE")) {
    static const char *const w[] = {"DIRECT", "INDIRECT", "AUTO1", "AUTO2"};
    static const int r[] = {0, 1, 2, 3};
    ReadWordValue(line, keyLength, w, r, 4, &gFeedrateMode);
  } else if (KEY("TOOL OFFSET MEMORY")) {
    char c = line[ValueStart(line, keyLength)];
    if (c >= 'A' && c <= 'C') gOffsetMemoryType = c - 'A' + 1;
  } else if (KEY("G10MODE")) {
    static const char *const w[] = {"FANUC-A", "FANUC-B", "FANUC-C"};
    static const int r[] = {1, 2, 3};
    ReadWordValue(line, keyLength, w, r, 3, &gOffsetMemoryType);
  } else if (KEY("G92MODE")) {
    static const char *const w[] = {"NORMAL", "MOVE"};
    static const int r[] = {0, 1};
    ReadWordValue(line, keyLength, w, r, 2, &gG92Mode);
  } else if (KEY("G49MODE")) {
    static const char *const w[] = {"NORMAL", "KEEP"};
    static const int r[] = {0, 1};
    ReadWordValue(line, keyLength, w, r, 2, &gG49Mode);
  } else if (KEY("G00MODE")) {
    static const char *const w[] = {"LINE", "ASYNC1", "ASYNC2", "ASYNC", "UNKNOWN"};
    static const int r[] = {0, 1, 2, 1, 9};
    ReadWordValue(line, keyLength, w, r, 5, &gG00Mode);
  } else if (KEY("G00PATH")) {
    if (ValueIs(line, keyLength, "LINE")) gG00PathLine = 1;
  } else if (KEY("OPTIONAL BLOCK SKIP")) {
    ReadBlockSkip(line, keyLength, lineNumber);
  } else if (KEY("STOP CHARACTER")) {
    ReadStopCharacters(line, keyLength);
  } else if (KEY("CONCAVE-ARC FEED")) {
    if (ValueIs(line, keyLength, "KEEP")) gConcaveArcFeedAdjust = 0;
  } else if (KEY("STOP OPTION")) {
    static const char *const w[] = {"NONE", "NORMAL", "M01", "SINGLE", "DEFINE"};
    static const int r[] = {0, 1, 2, 3, 4};
    ReadWordValue(line, keyLength, w, r, 5, &gStopOption);
  } else if (KEY("WAIT M-CODE")) {
    ReadWaitCodes(line, keyLength, lineNumber);
  } else if (KEY("CYCLE(D)")) {
    ReadNumberValue(line, keyLength, &gCycleDepthG83);
    gCycleDepthG73 = gCycleDepthG83;
  } else if (KEY("G73_D")) {
    ReadNumberValue(line, keyLength, &gCycleDepthG73);
  } else if (KEY("G83_D")) {
    ReadNumberValue(line, keyLength, &gCycleDepthG83);
  } else if ((StartsWith(line, "G7") || StartsWith(line, "G8")) && isdigit((unsigned char)line[2]) &&
             StartsWith(line + 3, " CLEARANCE")) {
    int nn = (line[1] - '0') * 10 + (line[2] - '0');
    ReadNumberValue(line, 13, &gCycleClearances[nn]);
  } else if (KEY("CYCLE(L0)")) {
    if (ValueIs(line, keyLength, "IGNORE")) gCycleL0Ignore = 1;
  } else if (KEY("CYCLE(K0)")) {
    if (ValueIs(line, keyLength, "IGNORE")) gCycleK0Ignore = 1;
  } else if (KEY("SCALE EFFECT(")) {
    ReadScaleEffect(line, keyLength);
  } else if (KEY("SCALE(X)")) {
    ReadNumberValue(line, keyLength, &gScaleFactors[0]);
  } else if (KEY("SCALE(Y)")) {
    ReadNumberValue(line, keyLength, &gScaleFactors[1]);
  } else if (KEY("SCALE(Z)")) {
    ReadNumberValue(line, keyLength, &gScaleFactors[2]);
  } else if (KEY("ROTATION ANGLE")) {
    ReadNumberValue(line, keyLength, &gRotationAngle);
  } else if (KEY("CHAR(X)") || KEY("CHAR(Y)") || KEY("CHAR(Z)")) {
    char c = line[ValueStart(line, keyLength)];
    if (c && c != '\n' && c != '\r') {
      char axis = (char)toupper((unsigned char)line[5]);
      if (axis == 'X') gAxisLetterX = gAxisCharX = c;
      if (axis == 'Y') gAxisLetterY = gAxisCharY = c;
      if (axis == 'Z') gAxisLetterZ = gAxisCharZ = c;
    }
  } else if (KEY("X-CODE")) {
    ReadAxisCode(line, keyLength, 'X', 'I', &gAxisCodeNegX);
  } else if (KEY("Y-CODE")) {
    ReadAxisCode(line, keyLength, 'Y', 'J', &gAxisCodeNegY);
  } else if (KEY("Z-CODE")) {
    ReadAxisCode(line, keyLength, 'Z', 'K', &gAxisCodeNegZ);
  } else if (KEY("MEMORY")) {
    ReadMemoryEntry(line, ValueStart(line, keyLength), lineNumber);
  } else if (KEY("EOR")) {
    const char *eq = strchr(line + keyLength, '=');
    if (eq) {
      eq++;
      eq += strspn(eq, " \t");
      if (*eq) gEorChar = *eq;
    }
  } else if (KEY("D-CODE VALUE")) {
    if (ValueIs(line, keyLength, "AUTO")) gDCodeAuto = 1;
  } else if (KEY("H-CODE VALUE")) {
    if (ValueIs(line, keyLength, "AUTO")) gHCodeAuto = 1;
  } else if (KEY("RUN TYPE")) {
    if (ValueIs(line, keyLength, "MEMORY")) {
      gSubProgramsInFile = 1;
      AllocateSubProgramIndex();
    }
  } else if (KEY("RIGID TAP")) {
    if (ValueIs(line, keyLength, "ON")) gRigidTap = 1;
  } else if ((StartsWith(line, "D") || StartsWith(line, "H") || StartsWith(line, "F")) &&
             isdigit((unsigned char)line[1])) {
    ReadMemoryEntry(line, 0, lineNumber);
  }
}
#undef KEY

// Defaults that every read starts from (R-TOLERANCE, SMOOTH ANGLE and the
// cycle depths are kept from the previous read).
void ResetReadDefaults() {
  memset(gDOffsetGeom, 0, sizeof gDOffsetGeom);
  memset(gDOffsetWear, 0, sizeof gDOffsetWear);
  memset(gHOffsetGeom, 0, sizeof gHOffsetGeom);
  memset(gHOffsetWear, 0, sizeof gHOffsetWear);
  memset(gWorkOffsets, 0, sizeof gWorkOffsets);
  memset(gFCodeFeeds, 0, sizeof gFCodeFeeds);
  memset(gReferencePoints, 0, sizeof gReferencePoints);
  memset(gRefPointDefined, 0, sizeof gRefPointDefined);
  gControllerName[0] = 0;
  gControllerNameLength = 0;
  gNameTextColor[0] = 255, gNameTextColor[1] = 0, gNameTextColor[2] = 0;
  gNameBackColor[0] = 255, gNameBackColor[1] = 255, gNameBackColor[2] = 0;
  FreeReplaceStrings();
  ResetSubProgramMemory();
  gScaleUnitDivisor = 1000;
  gAngleUnitDivisor = 1000;
  gUnitsPerMm = 1000;
  gUnitHalfStep = 0.0005;
  gDecimalPointMode = 0;
  gControllerDialect = 0;
  gDialectGeneric = 1;
  gDialectOsp = gDialectMazak = gDialectSiemens = gDialectHeidenhain = 0;
  gPreReadBlocks = 0;
  gOnlyG40Mode = 1;
  gInitialPlane = 17;
  gPlane = 17;
  gReturnLevelInitial = 1;
  gCheckF0 = 0;
  gCodeCheck = 0;
  free(gCheckChars);
  gCheckChars = nullptr;
  gCheckCharCount = 0;
  gOffsetAlarmStops = gAlarmListMode = gOffsetAlarmPenki = gRadiusOffsetCheck = 0;
  gCheckReverseArc = 0;
  gFeedrateMode = 0;
  gOffsetMemoryType = 3;
  gG92Mode = gG49Mode = gG00Mode = gG00PathLine = 0;
  memset(gBlockSkipSwitches, 0, sizeof gBlockSkipSwitches);
  gBlockSkipOn = 0;
  memset(gStopCharacters, 0, sizeof gStopCharacters);
  memset(gStopCharLengths, 0, sizeof gStopCharLengths);
  gStopCharCount = 0;
  gConcaveArcFeedAdjust = 1;
  gStopOption = 0;
  memset(gWaitMCodes, 0, sizeof gWaitMCodes);
  memset(gWaitFileNames, 0, sizeof gWaitFileNames);
  gWaitMCodeCount = 0;
  memset(gCycleClearances, 0, sizeof gCycleClearances);
  gCycleL0Ignore = gCycleK0Ignore = 0;
  for (int i = 0; i < 3; i++) {
    gScaleEffect[i] = 1;
    gScaleFactors[i] = 1.0;
  }
  gRotationAngle = 0;
  gEorChar = ' ';
  gDCodeAuto = gHCodeAuto = 0;
  gSubProgramsInFile = 0;
  gRigidTap = 0;
  gActiveWorkOffsetIndex = 1;
  memset(gLocalOffsets, 0, sizeof gLocalOffsets);
  memset(gG92Shift, 0, sizeof gG92Shift);
  gAlarmRaised = 0;
  gAxisLetterX = gAxisCharX = 'X';
  gAxisLetterY = gAxisCharY = 'Y';
  gAxisLetterZ = gAxisCharZ = 'Z';
  gArcLetterX = 'I', gArcLetterY = 'J', gArcLetterZ = 'K';
  gAxisCodeNegX = gAxisCodeNegY = gAxisCodeNegZ = 0;
}

}  // namespace

int IsSafeWaitFileName(const char *name) {
  size_t n = strlen(name);
  if (n == 0 || n > WAIT_NAME_LENGTH) return 0;
  // "表" ends in the byte 0x5C, which is part of the character, no folder mark.
  if (HasFolderPart(name) || strpbrk(name, "/:") || strstr(name, "..")) return 0;
  return 1;
}

void FreeReplaceStrings() {
  for (int i = 0; i < REPLACE_MAX; i++) {
    free(gReplaceFrom[i]);
    free(gReplaceTo[i]);
    gReplaceFrom[i] = gReplaceTo[i] = nullptr;
    gReplaceFromLength[i] = gReplaceToLength[i] = 0;
  }
  gReplaceCount = 0;
}

void UpdateAxisMapping() {
  const char LX = gAxisLetterX, LY = gAxisLetterY, LZ = gAxisLetterZ;
  const char CX = gAxisCharX, CY = gAxisCharY, CZ = gAxisCharZ;
  const int sX = 1 - 2 * gAxisCodeNegX, sY = 1 - 2 * gAxisCodeNegY, sZ = 1 - 2 * gAxisCodeNegZ;
  struct Row {
    char first, second;
    int sign;
    int32_t *code;
    int index[3];
  } rows[3] = {
      {LX, LY, sX * sY, &gPlaneCodeXY, {0, 1, 2}},
      {LZ, LX, sZ * sX, &gPlaneCodeZX, {2, 0, 1}},
      {LY, LZ, sY * sZ, &gPlaneCodeYZ, {1, 2, 0}},
  };
  // The three rows share one pattern: the row's first and second program
  // letters against the axis characters.
  for (const Row &r : rows) {
    const char a = r.first, b = r.second;
    int code, setIndices = 0;
    if (a == CX && b == CY) code = 17, setIndices = 1;
    else if (a == CY && b == CX) code = -17, setIndices = 1;
    else if (a == CZ && b == CX) code = 18;
    else if (a == CX && b == CZ) code = -18;
    else if (a == CY && b == CZ) code = 19;
    else code = -19;
    *r.code = code * r.sign;
    if (setIndices) {
      gAxisIndexX = r.index[0];
      gAxisIndexY = r.index[1];
      gAxisIndexZ = r.index[2];
    }
  }
}

void ReadControllerFile() {
  ResetReadDefaults();
  int64_t t = 0;
  gControllerFileTime = GetFileWriteTime(gControllerFilePath, &t) ? t : 0;
  FILE *f = OpenDefinitionFile(gControllerFilePath);
  if (!f) {
    gControllerFileStatus = -1;
    return;
  }
  gControllerFileStatus = 1;
  // Whole lines, as the offset write-back sees them: the tail of a long
  // line is never taken for a line of its own.
  std::string line;
  int lineNumber = 0;
  while (ReadDefinitionLine(f, &line)) {
    lineNumber++;
    ReadControllerLine(line.c_str(), lineNumber);
  }
  fclose(f);
  for (int i = 0; i < gWaitMCodeCount; i++)
    if (IsSafeWaitFileName(gWaitFileNames[i]) && FileExists(gWaitFileNames[i])) RemoveFile(gWaitFileNames[i]);
  gAxisLabels[0][0] = gAxisLabels[1][0] = gAxisLabels[2][0] = '\t';
  gAxisLabels[0][1] = gAxisCharX;
  gAxisLabels[1][1] = gAxisCharY;
  gAxisLabels[2][1] = gAxisCharZ;
  gAxisLabels[0][2] = gAxisLabels[1][2] = gAxisLabels[2][2] = 0;
  UpdateAxisMapping();
  SelectPlaneAxes();
  for (int i = 0; i < 3; i++)
    gActiveWorkOffset[i] = gControllerDialect == 0
                               ? gWorkOffsets[0][i] + gWorkOffsets[gActiveWorkOffsetIndex][i]
                               : gWorkOffsets[gActiveWorkOffsetIndex][i];
}

int FindMemoryEntry(const char *line, int at, int *kind, int *entry, int *valueAt) {
  const char *s = line + at;
  *entry = 0;
  *valueAt = at;
  struct Form {
    const char *word;
    int kind, lo, hi;
  };
  // The reader's order: a form is tested only when the ones above it fail.
  static const Form kForms[] = {
      {"WK", MEMORY_ENTRY_WK, 1, WORK_OFFSET_COUNT - 1}, {"G5", MEMORY_ENTRY_G5, 4, 9},
      {"D", MEMORY_ENTRY_D, 1, OFFSET_TABLE_SIZE - 1},    {"H", MEMORY_ENTRY_H, 1, OFFSET_TABLE_SIZE - 1},
      {"F", MEMORY_ENTRY_F, 0, FCODE_FEED_COUNT - 1},
  };
  if (StartsWith(s, "EXOFS")) {
    *kind = MEMORY_ENTRY_EXOFS;
    *valueAt = at + 5;
    return 1;
  }
  if (StartsWith(s, "REF-PT")) {
    int p = at + 6;
    *kind = MEMORY_ENTRY_REF_PT;
    if (line[p] >= '1' && line[p] <= '4') *entry = line[p++] - '1';
    *valueAt = p;
    return 1;
  }
  for (const Form &f : kForms)
    if (StartsWith(s, f.word)) {
      *kind = f.kind;
      return ReadEntryNumber(line, at + (int)strlen(f.word), f.lo, f.hi, entry, valueAt);
    }
  *kind = MEMORY_ENTRY_NONE;
  return 1;
}

void ResetControllerState() {
  ResetReadDefaults();
  gRTolerance = 1000000.0;
  gSmoothAngle = 2.0;
  gCycleDepthG83 = gCycleDepthG73 = 1.0;
  gPlaneCodeXY = 17, gPlaneCodeZX = 18, gPlaneCodeYZ = 19;
  gAxisIndexX = 0, gAxisIndexY = 1, gAxisIndexZ = 2;
  strcpy(gAxisLabels[0], "\tX");
  strcpy(gAxisLabels[1], "\tY");
  strcpy(gAxisLabels[2], "\tZ");
  gControllerFileTime = 0;
  gControllerFileStatus = 0;
  memset(gActiveWorkOffset, 0, sizeof gActiveWorkOffset);
}
